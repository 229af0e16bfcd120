// Payload item to file: find, inflate whole into the caller's buffer, write once.
#include "file_ops.h"
#include "link_guard.h"
#include "../base/path.h"
#include "../base/payload_item.h"
#include "../base/state.h"
#include <zlib.h>

int ExtractResource(int id, const char *fileName, unsigned char *buffer, DWORD capacity,
                    int readOnly, int hidden, int flush)
{
    DWORD length = capacity;
    if (InflateItem(id, buffer, &length) != Z_OK)
        return 0;
    return WriteFileWithAttrs(fileName, buffer, length, readOnly, hidden, flush);
}

// An old file of that name goes first, so that the new one is always made new: a name that
// turned into a link since cannot be followed then. Its other attribute bits pass on.
static int FreeName(const char *path, DWORD *kept)
{
    DWORD attrs = GetFileAttributesA(path);
    *kept = 0;
    if (attrs == INVALID_FILE_ATTRIBUTES)
        return 1;
    if ((attrs & FILE_ATTRIBUTE_DIRECTORY) || !NotALink(path) || DeleteUserFile(path) != 0)
        return 0;
    *kept = attrs & ~(DWORD)(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL);
    return 1;
}

// One write of the whole file; the system's own short-write report counts as a failure. The
// name is made new, so it cannot lead elsewhere; the install folder itself is held in place
// while the install runs (see BeginSetAside).
static int WriteNew(const char *path, const unsigned char *bytes, DWORD count, int flush)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    int whole = WriteFile(file, bytes, count, &written, NULL) && written == count &&
                (!flush || FlushFileBuffers(file));
    whole = CloseHandle(file) && whole;
    // A cut-off file (a full disk) must not stay behind, since an optional entry's failure
    // still ends in the success message.
    if (!whole)
        DeleteFileA(path);
    return whole;
}

int WriteFileWithAttrs(const char *fileName, const unsigned char *bytes, DWORD count,
                       int readOnly, int hidden, int flush)
{
    char path[MAX_PATH];
    DWORD attrs = 0;
    if (!FormatPath(path, "%s\\%s", g_installFolder, fileName) || !FreeName(path, &attrs) ||
        !WriteNew(path, bytes, count, flush))
        return 0;
    if (!readOnly && !hidden && !attrs)
        return 1;
    // A failed read gives all bits set, which is no attribute word to write back.
    DWORD now = GetFileAttributesA(path);
    if (now == INVALID_FILE_ATTRIBUTES)
        return 1;
    attrs |= now & ~(DWORD)FILE_ATTRIBUTE_NORMAL;
    if (readOnly)
        attrs |= FILE_ATTRIBUTE_READONLY;
    if (hidden)
        attrs |= FILE_ATTRIBUTE_HIDDEN;
    SetFileAttributesA(path, attrs);
    return 1;
}
