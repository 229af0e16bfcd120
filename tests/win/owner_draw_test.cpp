// Owner-drawn buttons, labels, list items and check boxes, checked pixel by pixel.
#include "canvas.h"
#include "render/glyph_cell.h"
#include "render/control_names.h"
#include "render/owner_draw.h"
#include "import_hook.h"
#include "base/state.h"
#include <gtest/gtest.h>
#include <string>

namespace {

const COLORREF WHITE = RGB(255, 255, 255);

// Each test gets a 106x26 white canvas and the current button colours. g_wizardPage is reset to 0
// because the default button's caption depends on it.
struct OwnerDrawTest : ::testing::Test {
    Canvas canvas;
    // These are the button face, highlight and shadow colours, read in SetUp, that the drawn rings
    // are compared against.
    COLORREF face, light, dark;
    void SetUp() override
    {
        ASSERT_TRUE(UseInstallerAtlas());
        canvas = MakeCanvas(106, 26, WHITE);
        face = GetSysColor(COLOR_BTNFACE);
        light = GetSysColor(COLOR_BTNHIGHLIGHT);
        dark = GetSysColor(COLOR_BTNSHADOW);
        g_wizardPage = 0;
    }
    void TearDown() override { FreeCanvas(canvas); }

    // Sends one button item covering the whole canvas, with no parent window; id picks which
    // control's drawing is exercised.
    void Draw(int id, UINT action, UINT state)
    {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = id;
        item.itemAction = action;
        item.itemState = state;
        item.hDC = canvas.dc;
        item.rcItem = { 0, 0, canvas.width, canvas.height };
        DrawOwnerItem(&item, NULL);
    }
    // Counts the pixels that differ from the given colour, so 0 means the draw left the canvas
    // entirely that colour.
    int ChangedPixels(COLORREF from)
    {
        int changed = 0;
        for (int y = 0; y < canvas.height; y++)
            for (int x = 0; x < canvas.width; x++)
                changed += Pixel(canvas, x, y) != from;
        return changed;
    }
};

// Edges probed at mid-length, away from the caption: rings 1 and 2 and the outer edge.
struct Edges {
    // Ring 1 is one pixel inside the edge and ring 2 is two pixels inside; outer is the edge row
    // or column itself.
    COLORREF left1, left2, top1, top2, right1, right2, bottom1, bottom2, outerRight, outerBottom,
        outerLeft, outerTop;
};

Edges Probe(const Canvas &c)
{
    // Left and right are read on row 13, top and bottom on column 13. The right edge is x 105, 104
    // and 103, and the bottom is y 25, 24 and 23.
    return { Pixel(c, 1, 13), Pixel(c, 2, 13), Pixel(c, 13, 1), Pixel(c, 13, 2),
             Pixel(c, 104, 13), Pixel(c, 103, 13), Pixel(c, 13, 24), Pixel(c, 13, 23),
             Pixel(c, 105, 13), Pixel(c, 13, 25), Pixel(c, 0, 13), Pixel(c, 13, 0) };
}

TEST_F(OwnerDrawTest, FramedButtonRings)
{
    // A plain button has two light rings at the top and left, and two dark rings plus a dark outer
    // edge at the bottom and right. The outer top and left stay the face colour.
    Draw(3, ODA_DRAWENTIRE, 0);
    Edges e = Probe(canvas);
    EXPECT_EQ(light, e.left1);
    EXPECT_EQ(light, e.left2);
    EXPECT_EQ(light, e.top1);
    EXPECT_EQ(light, e.top2);
    EXPECT_EQ(dark, e.right1);
    EXPECT_EQ(dark, e.right2);
    EXPECT_EQ(dark, e.bottom1);
    EXPECT_EQ(dark, e.bottom2);
    EXPECT_EQ(dark, e.outerRight);
    EXPECT_EQ(dark, e.outerBottom);
    EXPECT_EQ(face, e.outerLeft);
    EXPECT_EQ(face, e.outerTop);
    // Line ends are not painted: the top ring stops short of the right ring.
    EXPECT_EQ(light, Pixel(canvas, 103, 1));
    EXPECT_EQ(dark, Pixel(canvas, 104, 1));
    EXPECT_EQ(face, Pixel(canvas, 0, 0));
}

TEST_F(OwnerDrawTest, PressedButtonSwapsEdgesAndShiftsCaption)
{
    // Pressing swaps the ring colours, and the outer right and bottom turn light.
    Draw(3, ODA_SELECT, ODS_SELECTED);
    Edges e = Probe(canvas);
    EXPECT_EQ(dark, e.left1);
    EXPECT_EQ(dark, e.top2);
    EXPECT_EQ(light, e.right1);
    EXPECT_EQ(light, e.bottom2);
    EXPECT_EQ(light, e.outerRight);
    EXPECT_EQ(light, e.outerBottom);

    // The unpressed button is drawn into a second canvas by swapping it in. It is then swapped
    // back, so canvas holds the pressed button and each canvas is freed exactly once.
    Canvas normal = MakeCanvas(106, 26, WHITE);
    std::swap(normal, canvas);
    Draw(3, ODA_DRAWENTIRE, 0);
    std::swap(normal, canvas);
    // The caption moved 2 right and 1 down: compare an inner window of both.
    for (int y = 6; y < 20; y++)
        for (int x = 10; x < 90; x++)
            ASSERT_EQ(Pixel(normal, x, y), Pixel(canvas, x + 2, y + 1)) << x << "," << y;
    FreeCanvas(normal);
}

TEST_F(OwnerDrawTest, DefaultButtonHasABlackOutline)
{
    // 1001 draws as the default button: a black outline on all four outer edges, corners included,
    // and a black inner right and bottom ring that pushes the dark ring one step further in.
    Draw(1001, ODA_DRAWENTIRE, 0);
    const COLORREF black = RGB(0, 0, 0);
    Edges e = Probe(canvas);
    EXPECT_EQ(black, e.outerLeft);
    EXPECT_EQ(black, e.outerTop);
    EXPECT_EQ(black, e.outerRight);
    EXPECT_EQ(black, e.outerBottom);
    EXPECT_EQ(black, e.right1);
    EXPECT_EQ(black, e.bottom1);
    EXPECT_EQ(light, e.left1);
    EXPECT_EQ(light, e.top1);
    EXPECT_EQ(dark, e.right2);
    EXPECT_EQ(dark, e.bottom2);
    EXPECT_EQ(black, Pixel(canvas, 0, 0));
    EXPECT_EQ(black, Pixel(canvas, 105, 25));
}

TEST_F(OwnerDrawTest, FocusRectangleAloneForFocusAction)
{
    // A focus action without ODS_FOCUS paints nothing. With ODS_FOCUS, the changed pixels span x
    // 10 to 96 and y 3 to 23, an inset of 10 across and 3 down on the 106x26 canvas.
    Draw(1001, ODA_FOCUS, 0);
    EXPECT_EQ(0, ChangedPixels(WHITE));

    Draw(1001, ODA_FOCUS, ODS_FOCUS);
    int left = canvas.width, top = canvas.height, right = -1, bottom = -1;
    for (int y = 0; y < canvas.height; y++)
        for (int x = 0; x < canvas.width; x++)
            if (Pixel(canvas, x, y) != WHITE) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    EXPECT_EQ(10, left);
    EXPECT_EQ(3, top);
    EXPECT_EQ(96, right);
    EXPECT_EQ(23, bottom);
}

TEST_F(OwnerDrawTest, EmptyLabelsPaintNothingOrPlainFace)
{
    // 1020 leaves the white canvas untouched, while 1021 fills all of it with the face colour.
    Draw(1020, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(0, ChangedPixels(WHITE));
    Draw(1021, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(0, ChangedPixels(face));
}

TEST_F(OwnerDrawTest, NextCaptionFollowsThePage)
{
    char buffer[128];
    // Page 2 gives the Next caption. Pages 3 and 99 both give Agree/Install, with 99 tested as a
    // page past 3.
    g_wizardPage = 2;
    EXPECT_STREQ("下一步 Next", OwnerCaption(NULL, 1001, buffer));
    g_wizardPage = 3;
    EXPECT_STREQ("同意/安装 Agree/Install", OwnerCaption(NULL, 1001, buffer));
    g_wizardPage = 99;
    EXPECT_STREQ("同意/安装 Agree/Install", OwnerCaption(NULL, 1001, buffer));
}

TEST_F(OwnerDrawTest, WindowTextCaptionIsCutAtACharacterBoundary)
{
    // Fifty 中 make 100 bytes of window text. The caption keeps 78 bytes, an even count, because 79
    // would split a character.
    HWND label = CreateWindowA("BUTTON", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, label);
    std::string text;
    for (int i = 0; i < 50; i++)
        text += "中";
    SetWindowTextA(label, text.c_str());
    char buffer[128];
    const char *caption = OwnerCaption(label, 1013, buffer);
    EXPECT_EQ(78u, strlen(caption)) << "79 bytes would end in a lone lead byte";
    DestroyWindow(label);
}

TEST(CheckBoxGeometry, BoxAndCaptionByHeightAndType)
{
    // Each case gives the expected box, caption x and frame state for a height and style. Check
    // boxes keep a small box that grows with the height. Radio buttons and BS_AUTO3STATE share a
    // larger box starting at x -1, yet BS_AUTO3STATE still draws as a check box.
    struct { int height, type; RECT box; int tx; UINT state; } cases[] = {
        { 16, BS_AUTOCHECKBOX, { 1, 2, 11, 10 }, 21, DFCS_BUTTONCHECK },
        { 20, BS_AUTOCHECKBOX, { 1, 3, 13, 13 }, 25, DFCS_BUTTONCHECK },
        { 26, BS_CHECKBOX, { 2, 4, 17, 18 }, 32, DFCS_BUTTONCHECK },
        { 20, BS_AUTORADIOBUTTON, { -1, 1, 16, 18 }, 33, DFCS_BUTTONRADIO },
        { 26, BS_RADIOBUTTON, { -1, 1, 20, 24 }, 41, DFCS_BUTTONRADIO },
        { 20, BS_AUTO3STATE, { -1, 1, 16, 18 }, 33, DFCS_BUTTONCHECK },
    };
    for (const auto &c : cases) {
        RECT box;
        int tx;
        UINT state = CheckBoxGeometry(c.height, c.type, &box, &tx);
        EXPECT_EQ(c.box.left, box.left) << c.height << "/" << c.type;
        EXPECT_EQ(c.box.top, box.top) << c.height << "/" << c.type;
        EXPECT_EQ(c.box.right, box.right) << c.height << "/" << c.type;
        EXPECT_EQ(c.box.bottom, box.bottom) << c.height << "/" << c.type;
        EXPECT_EQ(c.tx, tx) << c.height << "/" << c.type;
        EXPECT_EQ(c.state, state) << c.height << "/" << c.type;
    }
}

// An owner-drawn drop-down list, id 1031, holding one item. Each test draws into a 250x23 white
// canvas, and TearDown destroys the combo along with its parent.
struct ComboTest : ::testing::Test {
    HWND parent, combo;
    Canvas canvas;
    void SetUp() override
    {
        ASSERT_TRUE(UseInstallerAtlas());
        parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
        combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              0, 0, 250, 100, parent, (HMENU)1031, NULL, NULL);
        ASSERT_NE(nullptr, combo);
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)"中文简体");
        canvas = MakeCanvas(250, 23, WHITE);
    }
    void TearDown() override
    {
        FreeCanvas(canvas);
        DestroyWindow(parent);
    }
    // An index of -1 is passed as itemID to mean no item.
    void Draw(int index, UINT state)
    {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = 1031;
        item.itemID = (UINT)index;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hDC = canvas.dc;
        item.rcItem = { 0, 0, canvas.width, canvas.height };
        DrawListItem(1031, 1, &item, parent);
    }
    // Checks that the first character, 中, is drawn at (2, 2) exactly as its atlas cell.
    void ExpectZhong(COLORREF ink, COLORREF paper)
    {
        int cell[2], plane;
        GbkToGlyphCell(0xD6D0, cell, &plane);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                ASSERT_EQ(AtlasInk(plane, cell[0] + x, cell[1] + y) ? ink : paper, Pixel(canvas, 2 + x, 2 + y));
    }
};

TEST_F(ComboTest, SelectedItemIsLightOnTheHighlight)
{
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    Draw(0, ODS_SELECTED);
    // Selected: the ink is the OR of the highlight text and highlight colours, and the highlight
    // fills the item out to its far corner.
    ExpectZhong(GetSysColor(COLOR_HIGHLIGHTTEXT) | highlight, highlight);
    EXPECT_EQ(highlight, Pixel(canvas, 249, 22));
}

TEST_F(ComboTest, UnselectedItemIsDarkOnTheWindowColour)
{
    COLORREF window = GetSysColor(COLOR_WINDOW);
    Draw(0, 0);
    // Unselected: the ink is the AND of the window text and window colours, and the paper is the
    // window colour.
    ExpectZhong(GetSysColor(COLOR_WINDOWTEXT) & window, window);
}

TEST_F(ComboTest, NoItemDrawsOnlyTheBackground)
{
    // With no item, only the window colour is painted, checked across row 10.
    Draw(-1, 0);
    for (int x = 0; x < canvas.width; x++)
        ASSERT_EQ(GetSysColor(COLOR_WINDOW), Pixel(canvas, x, 10));
}

TEST_F(ComboTest, OverlongItemIsCutNotOverrun)
{
    // A 400-byte item must still draw, but only its first cell is checked.
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "中";
    SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text.c_str());
    Draw(1, 0);
    ExpectZhong(GetSysColor(COLOR_WINDOWTEXT) & GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
}

} // namespace

namespace {

// What a screen reader reads of a control named from a bilingual caption, on each line of
// Windows: Unicode on the NT line (the English part where code page 936 is missing); on the
// non-NT line the GBK bytes under code page 936, else the English part (the tests run under
// code page 1252).
BOOL WINAPI No936(UINT codePage)
{
    // Stands in for IsValidCodePage, reporting every code page except 936 as valid.
    return codePage != 936;
}

TEST(ControlNames, AsEachSystemCanHoldThem)
{
    // A null wide or narrow expectation leaves that reading unchecked.
    struct { const char *what; int nt; bool without936; const wchar_t *wide; const char *narrow; } cases[] = {
        { "NT line", 1, false, L"下一步 Next", nullptr },
        { "NT line without code page 936", 1, true, L"Next", "Next" },
        { "non-NT line, code page 1252", 0, false, nullptr, "Next" },
    };
    HWND button = CreateWindowA("BUTTON", "placeholder", BS_OWNERDRAW, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, button);
    // g_ntPlatform is set for each case and restored after the loop.
    int savedNt = g_ntPlatform;
    for (const auto &c : cases) {
        g_ntPlatform = c.nt;
        // The hook is in place only around NameControl. A null result means the import could not
        // be hooked, and the ASSERT below stops the test.
        void *real = c.without936 ? HookImport("kernel32.dll", "IsValidCodePage", (void *)No936) : NULL;
        ASSERT_TRUE(!c.without936 || real) << "the names no longer ask for code page 936";
        NameControl(button, "下一步 Next");
        if (real)
            RestoreImport((void *)No936, real);
        wchar_t wide[64] = L"";
        char narrow[64] = "";
        // The name is read back both ways; the narrow reading comes through the tests' code page
        // 1252.
        GetWindowTextW(button, wide, 64);
        GetWindowTextA(button, narrow, 64);
        if (c.wide) {
            EXPECT_EQ(std::wstring(c.wide), std::wstring(wide)) << c.what;
        }
        if (c.narrow) {
            EXPECT_STREQ(c.narrow, narrow) << c.what;
        }
    }
    g_ntPlatform = savedNt;
    DestroyWindow(button);
    char english[64];
    // EnglishPart drops the double-byte characters, keeps the ASCII ones including the spaces
    // between them, and trims spaces at the ends. For example, 《Zelvo》 Zelvo gives Zelvo Zelvo,
    // and all-Chinese text gives an empty string.
    struct { const char *gbk, *english; } parts[] = {
        { "安装路径： (Install Path)", "(Install Path)" }, { "User Interface Language 用户界面语言", "User Interface Language" },
        { "安装程序", "" }, { "《Zelvo》 Zelvo", "Zelvo Zelvo" }, { "正确(OK)", "(OK)" } };
    for (const auto &part : parts) {
        EnglishPart(part.gbk, english, sizeof english);
        EXPECT_STREQ(part.english, english) << part.gbk;
    }
}

} // namespace
