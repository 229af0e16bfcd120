// The install sequence: leftovers of a cut-off install, the old-word-base decision, the
// checks, the clean-up, the catalogue and the settings all or nothing, the shortcuts.
#include "install.h"
#include "catalogue.h"
#include "file_ops.h"
#include "link_guard.h"
#include "payload_check.h"
#include "preflight.h"
#include "set_aside.h"
#include "settings.h"
#include "shortcut_names.h"
#include "../shell/shell.h"
#include "../msgbox/messages.h"
#include "../msgbox/message_box.h"
#include "../base/path.h"
#include "../base/state.h"
#include "../resources/resource.h"
#include <commctrl.h>
#include <shlobj.h>
#include <io.h>
#include <stdlib.h>

// Each step repaints at once: no messages are pumped while the install runs. Without a bar
// there is nothing to move or repaint (UpdateWindow(NULL) would repaint the whole desktop).
static void SetProgress(HWND bar, int position)
{
    if (!bar)
        return;
    SendMessageA(bar, PBM_SETPOS, (WPARAM)position, 0);
    UpdateWindow(bar);
}

// Returns 1 when the user chose to keep the word base already in the install folder.
// Only an index whose first byte has the top bit set marks a usable old word base; a link
// in its place is not read.
static int KeepOldWordBase(void)
{
    char path[MAX_PATH];
    if (!FormatPath(path, "%s\\wordbase.igb", g_installFolder) || _access(path, 0) != 0)
        return 0;

    int keepOld = 0;
    HANDLE index = FormatPath(path, "%s\\wordindex.idx", g_installFolder) ? OpenToRead(path) : INVALID_HANDLE_VALUE;
    if (index != INVALID_HANDLE_VALUE) {
        unsigned char first = 0;
        DWORD got = 0;
        int read = ReadFile(index, &first, 1, &got, NULL) && got == 1;
        CloseHandle(index);
        if (read && (first & 0x80)) {
            int answer = BiMessageBox(kMsgOldWordBase.chinese, kMsgOldWordBase.english, BIMB_YESNO, g_hMainDlg);
            keepOld = answer != IDYES;
        }
    }
    SetCursor(LoadCursor(NULL, IDC_WAIT));
    return keepOld;
}

int OldDictionaryPath(int index, char *path)
{
    char name[DICTIONARY_NAME_BYTES];
    OldDictionaryName(index, name);
    return FormatPath(path, "%s\\%s", g_installFolder, name);
}

// Set aside rather than deleted, so that a failed install brings them back; the settings
// update's names are freed with them. The checks found each one free to take: one that
// cannot be moved now was taken since, and the install stops rather than leave the user's
// words behind a half-made installation.
static int FreeNames(SetAsideList *list)
{
    for (int index = 0; index < INSTALL_NAMES; index++) {
        if (!EntryOfName(index) && list->names->name[index] && !TakeName(list, index))
            return 0;
    }
    return 1;
}

// A failed optional entry gets its old file back and the install goes on.
static int ExtractCatalogue(unsigned char *buffer, HWND bar, SetAsideList *list)
{
    for (int i = 0; i < CATALOGUE_ENTRIES; i++) {
        const CatalogueEntry &entry = g_catalogue[i];
        int index = FIRST_CATALOGUE_NAME + i;
        if (list->names->name[index] && !WriteName(list, index, buffer) && entry.required)
            return 0;
        if (entry.progress)
            SetProgress(bar, entry.progress);
        if (entry.progress2)
            SetProgress(bar, entry.progress2);
    }
    return 1;
}

// Shows each problem with Retry and Cancel until the step passes; 0 when the user gives up.
static int PassWithRetry(int (*step)(int keepOld, InstallProblem *problem), int keepOld)
{
    InstallProblem problem;
    while (!step(keepOld, &problem)) {
        if (!AskToRetry(&problem))
            return 0;
    }
    return 1;
}

static int SettleStep(int keepOld, InstallProblem *problem)
{
    (void)keepOld;
    return SettleLeftovers(problem);
}

// 1 once the install has committed itself; 0 when the user gives up on a journal that
// cannot be marked.
static int CommitWithRetry(SetAsideList *list)
{
    InstallProblem problem;
    while (!CommitSetAside(list, &problem)) {
        if (!AskToRetry(&problem))
            return 0;
    }
    return 1;
}

// Everything in the install folder changes before the commit: the files, then the settings
// file. Until then a failure, or the user giving up at the commit, puts back what was there.
int InstallFiles(unsigned char *buffer, HWND bar, int keepOld)
{
    InstallNames names;
    SetAsideList list;
    ListInstallNames(&names, keepOld);
    if (!BeginSetAside(&list, &names))
        return 0;
    int written = FreeNames(&list) && ExtractCatalogue(buffer, bar, &list);
    if (written)
        UpdateSettingsFile();
    if (!written || !CommitWithRetry(&list)) {
        PutBackAll(&list);
        return 0;
    }
    DiscardSetAside(&list);
    return 1;
}

// The control-set file travels beside the installer; without it the Windows folder is left
// alone. It is copied under a name of its own first and then swapped in, so that the user's
// old copy stays whole until the new one is; a failed copy leaves it in place, protected as
// it was.
static void CopyControlSet(void)
{
    char source[MAX_PATH], target[MAX_PATH], fresh[MAX_PATH];
    if (!FormatPath(source, "%sCtlSet%c.bin", g_wizardFolder, '2') || _access(source, 0) != 0)
        return;
    if (!FormatPath(target, "%sCtlSet%c.bin", g_windowsFolder, '2') ||
        !FormatPath(fresh, "%sCtlSet%c.new", g_windowsFolder, '2'))
        return;
    DeleteUserFile(fresh);
    if (!CopyFileA(source, fresh, FALSE)) {
        DeleteUserFile(fresh);
        return;
    }
    DWORD copied = GetFileAttributesA(fresh);
    SetFileAttributesA(fresh, FILE_ATTRIBUTE_NORMAL);
    FlushToDisk(fresh);
    SetFileAttributesA(fresh, copied);
    DWORD oldAttrs = GetFileAttributesA(target);
    ClearProtectAttrs(target, 1, 1);
    if (!ReplaceWithFile(target, fresh)) {
        if (oldAttrs != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, oldAttrs);
        DeleteUserFile(fresh);
    }
}

// What follows the commit lies outside the install folder and is safe on its own: its
// failures are reported or passed over, never undone.
static void FinishInstall(HWND bar)
{
    const ShortcutNames &names = g_shortcutNames[g_chineseVariant >= 0 && g_chineseVariant <= 2 ? g_chineseVariant : 0];
    const ShortcutEntry entries[] = {
        { names.program, "Pendrel.exe" },
        { names.uninstaller, "PdUnInstall.exe" },
        { NULL, NULL },
    };
    CreateStartMenuEntries(names.folder, entries, CSIDL_PROGRAMS);
    SetProgress(bar, 94);
    if (g_desktopIcon)
        CreateDesktopShortcut("Pendrel.exe", names.program);
    SetProgress(bar, 97);
    SetProgress(bar, 100);
    CopyControlSet();
}

// Settle, ask, check, write and commit, then the shortcuts. A damaged download is refused
// before anything is written or deleted, and so is an install that the checks find cannot
// finish; what no check can foresee (the disk filled from elsewhere, a write error) is
// undone by putting back what was set aside.
int RunInstall(void)
{
    unsigned char *buffer = (unsigned char *)malloc(INSTALL_BUFFER_BYTES);
    if (!buffer) {
        BiMessageBox(kMsgNoMemory.chinese, kMsgNoMemory.english, BIMB_OK, g_hMainDlg);
        return 0;
    }
    HWND bar = GetDlgItem(g_hMainDlg, IDC_PROGRESS);
    ShowWindow(bar, SW_SHOW);
    SetProgress(bar, 10);

    int result = 0;
    if (VerifyPayload() && PassWithRetry(SettleStep, 0)) {
        int keepOld = KeepOldWordBase();
        result = PassWithRetry(CheckInstallCanFinish, keepOld) && InstallFiles(buffer, bar, keepOld);
    }
    if (result)
        FinishInstall(bar);
    free(buffer);
    return result;
}
