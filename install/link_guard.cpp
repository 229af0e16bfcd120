// Telling a file of the install folder from a link that leads elsewhere.
#include "link_guard.h"
#include "../base/path.h"
#include "../base/state.h"
#include <string.h>

typedef DWORD(WINAPI *FinalPathProc)(HANDLE, LPWSTR, DWORD, DWORD);

enum { WIDE_PATH = 2 * MAX_PATH };

// Looked up, so that systems before it still load us; they answer by attributes alone.
static FinalPathProc FinalPathCall(void)
{
    static int looked;
    static FinalPathProc call;
    if (!looked) {
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        call = kernel ? (FinalPathProc)(void (*)(void))GetProcAddress(kernel, "GetFinalPathNameByHandleW") : NULL;
        looked = 1;
    }
    return call;
}

static int FinalPath(HANDLE handle, WCHAR *out)
{
    FinalPathProc call = FinalPathCall();
    DWORD length = call ? call(handle, out, WIDE_PATH, 0) : 0;
    return length > 0 && length < WIDE_PATH;
}

// Where the install folder really is, remembered for the folder it was asked for: a file in
// the folder must be there too.
static const WCHAR *FolderFinalPath(void)
{
    static char askedFor[MAX_PATH];
    static WCHAR final[WIDE_PATH];
    if (final[0] && strcmp(askedFor, g_installFolder) == 0)
        return final;
    final[0] = 0;
    // "R:" alone would name the drive's current folder: a root is opened as "R:\".
    char opened[MAX_PATH];
    if (!FormatPath(opened, "%s%s", g_installFolder, SeparatorFor(g_installFolder, CP_ACP)))
        return NULL;
    HANDLE folder = CreateFileA(opened, FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (folder == INVALID_HANDLE_VALUE)
        return NULL;
    if (!FinalPath(folder, final))
        final[0] = 0;
    CloseHandle(folder);
    // A root's final path ends with its backslash; a file's path adds its own.
    size_t length = wcslen(final);
    if (length > 0 && final[length - 1] == L'\\')
        final[length - 1] = 0;
    strcpy(askedFor, g_installFolder);
    return final[0] ? final : NULL;
}

static WCHAR FoldCase(WCHAR c)
{
    return c >= L'a' && c <= L'z' ? (WCHAR)(c - 32) : c;
}

static int SameWidePath(const WCHAR *a, const WCHAR *b)
{
    for (; *a && *b; a++, b++) {
        if (FoldCase(*a) != FoldCase(*b))
            return 0;
    }
    return *a == *b;
}

int IsLinkAttributes(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int HandleIsAt(HANDLE handle, const char *path)
{
    size_t folderLength = strlen(g_installFolder);
    const WCHAR *folder = FolderFinalPath();
    if (!folder || strncmp(path, g_installFolder, folderLength) != 0 || path[folderLength] != '\\')
        return 1;
    WCHAR expected[WIDE_PATH], actual[WIDE_PATH];
    size_t used = wcslen(folder);
    int tail = MultiByteToWideChar(CP_ACP, 0, path + folderLength, -1, expected + used, (int)(WIDE_PATH - used));
    if (tail <= 0 || !FinalPath(handle, actual))
        return 1;
    memcpy(expected, folder, used * sizeof(WCHAR));
    return SameWidePath(expected, actual);
}

// A link's own attributes give it away on Windows; a link that the system shows as what it
// leads to (Wine's symbolic links to files) is found by where its handle leads.
int NotALink(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    if (IsLinkAttributes(attributes))
        return 0;
    if (!g_ntPlatform || !FinalPathCall())
        return 1;
    HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return 1;
    int at = HandleIsAt(handle, path);
    CloseHandle(handle);
    return at;
}

HANDLE OpenToRead(const char *path)
{
    if (IsLinkAttributes(GetFileAttributesA(path))) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE && g_ntPlatform && !HandleIsAt(file, path)) {
        CloseHandle(file);
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}
