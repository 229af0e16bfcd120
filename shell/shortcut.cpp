// Shortcut files through the shell-link object, and the Start-menu and desktop entries.
#include "shell.h"
#include "../base/path.h"
#include "../msgbox/messages.h"
#include "../msgbox/message_box.h"
#include "../base/state.h"
#include <direct.h>
#include <io.h>
#include <objidl.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

// Widens the ANSI shortcut path with the ANSI code page and passes it to CreateShortcutW; a path
// that does not convert within MAX_PATH characters gives 0 before COM is touched.
int CreateShortcut(const char *targetPath, const char *shortcutPath, const char *description)
{
    WCHAR widePath[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, shortcutPath, -1, widePath, MAX_PATH))
        return 0;
    return CreateShortcutW(targetPath, widePath, description);
}

int CreateShortcutW(const char *targetPath, const WCHAR *shortcutPath, const char *description)
{
    // COM is set up for this one call and is always undone at the end, even when the link object
    // cannot be made; S_FALSE from a thread that was already set up counts as success and is
    // balanced the same way.
    if (FAILED(CoInitialize(NULL)))
        return 0;
    IShellLinkA *link = NULL;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  (void **)&link);
    if (SUCCEEDED(hr)) {
        // Only the results of SetPath, QueryInterface and Save go into hr, so a shortcut whose
        // description, icon or working directory could not be set is still saved and reported as
        // made.
        hr = link->SetPath(targetPath);
        if (SUCCEEDED(hr)) {
            link->SetDescription(description);
            link->SetIconLocation(targetPath, 0);
            char folder[MAX_PATH];
            // The working directory is a copy of the target cut at the separator LastSeparatorAt
            // reports; a target with no separator gets none.
            lstrcpynA(folder, targetPath, sizeof folder);
            int slash = LastSeparatorAt(folder, CP_ACP);
            if (slash >= 0) {
                folder[slash] = '\0';
                link->SetWorkingDirectory(folder);
            }
            IPersistFile *file = NULL;
            hr = link->QueryInterface(IID_IPersistFile, (void **)&file);
            if (SUCCEEDED(hr)) {
                // Save's HRESULT is the one returned, so the result is 1 only when every kept step
                // succeeded.
                hr = file->Save(shortcutPath, TRUE);
                file->Release();
            }
        }
        link->Release();
    }
    CoUninitialize();
    return SUCCEEDED(hr);
}

typedef DWORD(WINAPI *AttributesWide)(LPCWSTR);
typedef BOOL(WINAPI *MakeFolderWide)(LPCWSTR, LPSECURITY_ATTRIBUTES);

// The special folder in Unicode: the version-3 legacy path is built in ANSI as before.
static int ResolveFolder(WCHAR *path, int csidl)
{
    char legacy[MAX_PATH];
    // Off version 3 the shell answers in Unicode directly; on version 3 the ANSI legacy path is
    // widened, and failure of either step gives 0.
    if (!g_version3)
        return GetSpecialFolderW(path, csidl);
    return GetLegacyFolder(legacy, csidl) && MultiByteToWideChar(CP_ACP, 0, legacy, -1, path, MAX_PATH) > 0;
}

// Appends the ANSI text to a Unicode path when the whole fits MAX_PATH characters.
static int AppendWide(WCHAR *path, const char *text)
{
    size_t used = wcslen(path);
    // The conversion gets only the MAX_PATH - used characters left and fails when the text plus
    // its terminator does not fit, so nothing is silently shortened; with 250 used, "\Pendrel"
    // needs 9 of the 10 left.
    return used < MAX_PATH && MultiByteToWideChar(CP_ACP, 0, text, -1, path + used, (int)(MAX_PATH - used)) > 0;
}

// The program folder, made unless it exists: by its Unicode path on the NT line, by the
// ANSI one (which holds it whole there) elsewhere.
static int MakeProgramFolder(const WCHAR *folder)
{
    // The Unicode calls are looked up at run time and only on the NT line; if either is missing
    // the ANSI path below is used.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    AttributesWide attributes =
        g_ntPlatform && kernel ? (AttributesWide)(void (*)(void))GetProcAddress(kernel, "GetFileAttributesW") : NULL;
    MakeFolderWide make =
        g_ntPlatform && kernel ? (MakeFolderWide)(void (*)(void))GetProcAddress(kernel, "CreateDirectoryW") : NULL;
    if (attributes && make)
        return attributes(folder) != INVALID_FILE_ATTRIBUTES || make(folder, NULL);
    char narrow[MAX_PATH];
    if (!WideCharToMultiByte(CP_ACP, 0, folder, -1, narrow, MAX_PATH, NULL, NULL))
        return 0;
    return _access(narrow, 0) == 0 || _mkdir(narrow) == 0;
}

static void ReportStartMenuFailure(void)
{
    BiMessageBox(kMsgNoStartMenu.chinese, kMsgNoStartMenu.english, 0, g_hMainDlg);
}

static void ReportFolderFailure(const WCHAR *folder, const char *folderName, int fits)
{
    char path[MAX_PATH] = "";
    // When the appended path did not fit, folder holds only part of it, so the message names
    // folderName instead.
    if (fits)
        WideCharToMultiByte(CP_ACP, 0, folder, -1, path, MAX_PATH, NULL, NULL);
    char message[MAX_PATH + 32];
    snprintf(message, sizeof message, "无法建目录(%s)!", fits ? path : folderName);
    BiMessageBox(message, "Cannot create folder!", 0, g_hMainDlg);
}

int CreateStartMenuEntries(const char *folderName, const ShortcutEntry *entries, int csidl)
{
    WCHAR folder[MAX_PATH];
    if (!ResolveFolder(folder, csidl)) {
        ReportStartMenuFailure();
        return 0;
    }
    // A NULL or empty folderName puts the shortcuts straight into the special folder.
    if (folderName && folderName[0]) {
        int fits = AppendWide(folder, "\\") && AppendWide(folder, folderName);
        if (!fits || !MakeProgramFolder(folder)) {
            ReportFolderFailure(folder, folderName, fits);
            return 0;
        }
    }
    // Every entry is tried; a missing one is reported even when a later one was made.
    int all = 1;
    for (const ShortcutEntry *entry = entries; entry->name; entry++) {
        WCHAR shortcut[MAX_PATH];
        char target[MAX_PATH];
        // Each entry starts from a fresh copy of the folder path, so one entry's name never
        // carries into the next.
        memcpy(shortcut, folder, sizeof shortcut);
        int made = AppendWide(shortcut, "\\") && AppendWide(shortcut, entry->name) && AppendWide(shortcut, ".lnk") &&
                   FormatPath(target, "%s\\%s", g_installFolder, entry->target) &&
                   CreateShortcutW(target, shortcut, entry->name);
        // made is worked out before it is combined, so a failure does not stop later entries from
        // being made.
        all = all && made;
    }
    if (!all) {
        ReportStartMenuFailure();
        return 0;
    }
    return 1;
}

void CreateDesktopShortcut(const char *target, const char *name)
{
    char targetPath[MAX_PATH];
    WCHAR shortcut[MAX_PATH];
    if (!FormatPath(targetPath, "%s\\%s", g_installFolder, target) || !ResolveFolder(shortcut, CSIDL_DESKTOP))
        return;
    // A name that does not fit is skipped, never cut into some other name.
    char leaf[100];
    // The leaf has room for 99 characters: a 94-character name gives exactly 99 and fits, while a
    // 95-character one gives n of 100 and is skipped.
    int n = snprintf(leaf, sizeof leaf, "\\%s.lnk", name);
    if (n < 0 || n >= (int)sizeof leaf || !AppendWide(shortcut, leaf))
        return;
    // Failure here is not reported to anyone.
    CreateShortcutW(targetPath, shortcut, name);
}
