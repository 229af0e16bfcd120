// Where the Start menu's Programs folder and the desktop are.
#include "shell.h"
#include "../base/path.h"
#include "../base/state.h"
#include <shlobj.h>
#include <string.h>

typedef BOOL(WINAPI *PathFromItemsWide)(LPCITEMIDLIST, LPWSTR);

// The folder's path in whichever form asked for: path (ANSI) or, where wide is given and
// the shell has the Unicode call (the NT line), wide.
static int SpecialFolder(char *path, WCHAR *wide, int csidl)
{
    IMalloc *allocator = NULL;
    if (FAILED(SHGetMalloc(&allocator)))
        return 0;
    int found = 0;
    LPITEMIDLIST items = NULL;
    if (SUCCEEDED(SHGetSpecialFolderLocation(NULL, csidl, &items))) {
        HMODULE shell = GetModuleHandleA("shell32.dll");
        PathFromItemsWide fromItems =
            wide && shell ? (PathFromItemsWide)(void (*)(void))GetProcAddress(shell, "SHGetPathFromIDListW") : NULL;
        if (fromItems)
            found = fromItems(items, wide) != 0;
        else if (path)
            found = SHGetPathFromIDListA(items, path) != 0;
        allocator->Free(items);
    }
    allocator->Release();
    return found;
}

int GetSpecialFolder(char *path, int csidl)
{
    return SpecialFolder(path, NULL, csidl);
}

// A user's profile folder may be named in characters the ANSI code page cannot hold (a user
// named in Chinese on an English system): the NT line asks the shell in Unicode. Elsewhere
// the ANSI path, which is whole there, is converted.
int GetSpecialFolderW(WCHAR *path, int csidl)
{
    char narrow[MAX_PATH];
    if (g_ntPlatform && SpecialFolder(NULL, path, csidl))
        return 1;
    return GetSpecialFolder(narrow, csidl) && MultiByteToWideChar(CP_ACP, 0, narrow, -1, path, MAX_PATH) > 0;
}

// Appends text when it fits the MAX_PATH buffer; 0 when it does not.
static int Append(char *path, const char *text)
{
    if (strlen(path) + strlen(text) >= MAX_PATH)
        return 0;
    strcat(path, text);
    return 1;
}

int GetLegacyFolder(char *path, int csidl)
{
    UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    char user[256];
    DWORD userLength = sizeof user;
    if (g_ntPlatform && !GetUserNameA(user, &userLength))
        return 0;
    if (length == 0 || length >= MAX_PATH)
        return 0;
    if (!Append(path, SeparatorFor(path, CP_ACP)))
        return 0;
    if (g_ntPlatform && !(Append(path, "profiles\\") && Append(path, user) && Append(path, "\\")))
        return 0;
    if (csidl == CSIDL_PROGRAMS)
        return Append(path, "start menu\\programs");
    if (csidl == CSIDL_DESKTOP)
        return Append(path, "Desktop");
    return 1;
}
