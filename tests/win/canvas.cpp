// A 24-bit memory bitmap to draw into and read back pixel by pixel.
#include "canvas.h"
#include "render/glyph_atlas.h"
#include "render/glyph_cell.h"
#include "tests/common/files.h"
#include "base/state.h"
#include <zlib.h>

// Creates a memory DC with a 24-bit top-down DIB section selected into it and painted with fill;
// the caller must pass the result to FreeCanvas.
Canvas MakeCanvas(int width, int height, COLORREF fill)
{
    Canvas canvas = {};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;      // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    canvas.dc = CreateCompatibleDC(NULL);
    canvas.bitmap = CreateDIBSection(canvas.dc, &info, DIB_RGB_COLORS, (void **)&canvas.bits, NULL, 0);
    // The bitmap that was selected before is kept so FreeCanvas can select it back before deleting
    // the DIB section.
    canvas.previous = SelectObject(canvas.dc, canvas.bitmap);
    canvas.width = width;
    canvas.height = height;
    RECT all = { 0, 0, width, height };
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
    return canvas;
}

void FreeCanvas(Canvas &canvas)
{
    SelectObject(canvas.dc, canvas.previous);
    DeleteObject(canvas.bitmap);
    DeleteDC(canvas.dc);
    canvas = Canvas();
}

COLORREF Pixel(const Canvas &canvas, int x, int y)
{
    // Pending GDI drawing must reach the bits before they are read.
    GdiFlush();
    // Rows are padded to 4 bytes: width 5 gives 15 bytes and a stride of 16. Each pixel is stored
    // blue, green, red, hence p[2] as red.
    int stride = (canvas.width * 3 + 3) & ~3;
    const unsigned char *p = canvas.bits + y * stride + x * 3;
    return RGB(p[2], p[1], p[0]);
}

bool UseInstallerAtlas()
{
    // Static, so the atlas is loaded once per process; a failed load leaves loaded false and is
    // tried again on the next call.
    static bool loaded = false;
    if (!loaded && InstallerModule()) {
        g_hInstance = InstallerModule();
        loaded = LoadGlyphAtlas() == ATLAS_LOADED;
    }
    return loaded;
}

const std::vector<unsigned char> &AtlasBits()
{
    static std::vector<unsigned char> bits;
    // Resource 110 of type TEXT is inflated once into ATLAS_BYTES bytes; if uncompress fails the
    // vector is cleared, so an empty vector comes back and the next call tries again.
    if (bits.empty() && InstallerModule()) {
        HRSRC found = FindResourceA(InstallerModule(), MAKEINTRESOURCEA(110), "TEXT");
        if (found) {
            const Bytef *item = (const Bytef *)LockResource(LoadResource(InstallerModule(), found));
            bits.resize(ATLAS_BYTES);
            uLongf length = bits.size();
            if (uncompress(bits.data(), &length, item, SizeofResource(InstallerModule(), found)) != Z_OK)
                bits.clear();
        }
    }
    return bits;
}

bool AtlasInk(int plane, int x, int y)
{
    const std::vector<unsigned char> &bits = AtlasBits();
    // Planes follow one another, each in rows of ATLAS_ROW_BYTES at 8 pixels a byte, leftmost
    // pixel in the top bit, and a clear bit is ink: x 10 reads byte 1 with mask 0x20.
    unsigned char byte = bits[plane * ATLAS_PLANE_BYTES + y * ATLAS_ROW_BYTES + x / 8];
    return !(byte & (0x80 >> (x % 8)));
}
