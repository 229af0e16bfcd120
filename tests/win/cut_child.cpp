// The reinstall that cuts itself off: every call through which the engine changes the disk
// is counted, and the process is terminated, with nothing cleaned up, in place of the k-th.
#include "cut_child.h"
#include "fake_message_box.h"
#include "import_hook.h"
#include "install_window.h"
#include "tests/common/files.h"
#include "install/install.h"
#include "msgbox/message_box.h"
#include "base/state.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// g_changes counts disk changes so far and g_cutAt is K from the command line; the count is at
// least 1 after its increment, so K 0 never matches and the whole install runs.
int g_changes;
int g_cutAt;

// The process ends before the K-th change is made, with CUT_EXIT and no clean-up: with K 3, two
// changes go through and the third never happens.
void Change()
{
    if (++g_changes == g_cutAt)
        TerminateProcess(GetCurrentProcess(), CUT_EXIT);
}

// A stand-in that counts the call as a change, then makes it.
#define COUNTED(convention, result, name, parameters, arguments)                                 \
    void *g_real_##name;                                                                          \
    result convention Counted_##name parameters                                                   \
    {                                                                                             \
        Change();                                                                                 \
        return ((result(convention *) parameters)g_real_##name)arguments;                         \
    }

// Each COUNTED line defines g_real_NAME, filled by main from HookImport before RunInstall, and
// Counted_NAME, which calls Change and then forwards through that pointer cast to the same
// signature and calling convention.
COUNTED(WINAPI, BOOL, WriteFile, (HANDLE f, LPCVOID b, DWORD n, LPDWORD w, LPOVERLAPPED o), (f, b, n, w, o))
COUNTED(WINAPI, BOOL, FlushFileBuffers, (HANDLE f), (f))
COUNTED(WINAPI, BOOL, SetEndOfFile, (HANDLE f), (f))
COUNTED(WINAPI, BOOL, MoveFileA, (LPCSTR a, LPCSTR b), (a, b))
COUNTED(WINAPI, BOOL, MoveFileExA, (LPCSTR a, LPCSTR b, DWORD f), (a, b, f))
COUNTED(WINAPI, BOOL, CopyFileA, (LPCSTR a, LPCSTR b, BOOL f), (a, b, f))
COUNTED(WINAPI, BOOL, DeleteFileA, (LPCSTR a), (a))
COUNTED(WINAPI, BOOL, CreateDirectoryA, (LPCSTR a, LPSECURITY_ATTRIBUTES s), (a, s))
COUNTED(WINAPI, BOOL, RemoveDirectoryA, (LPCSTR a), (a))
COUNTED(WINAPI, BOOL, SetFileAttributesA, (LPCSTR a, DWORD f), (a, f))
COUNTED(__cdecl, size_t, fwrite, (const void *b, size_t s, size_t n, FILE *f), (b, s, n, f))
COUNTED(__cdecl, int, fputs, (const char *s, FILE *f), (s, f))
COUNTED(__cdecl, int, putc, (int c, FILE *f), (c, f))
COUNTED(__cdecl, int, fclose, (FILE * f), (f))
COUNTED(__cdecl, int, remove, (const char *a), (a))
COUNTED(__cdecl, int, rename, (const char *a, const char *b), (a, b))

// Opening counts only where it can make or empty a file.
void *g_real_CreateFileA;
// Opening counts only if it can create or truncate (any disposition but OPEN_EXISTING) or asks for
// write or delete access; a plain read open is not counted.
HANDLE WINAPI Counted_CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile)
{
    if (disposition != OPEN_EXISTING || (access & (GENERIC_WRITE | DELETE)))
        Change();
    return ((HANDLE(WINAPI *)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE))g_real_CreateFileA)(
        path, access, share, security, disposition, flags, templateFile);
}

void *g_real_fopen;
FILE *__cdecl Counted_fopen(const char *path, const char *mode)
{
    // Any mode with w, a or + can create, empty or write the file; "r" and "rb" do not count.
    if (strpbrk(mode, "wa+"))
        Change();
    return ((FILE * (__cdecl *)(const char *, const char *)) g_real_fopen)(path, mode);
}

int __cdecl Counted_fprintf(FILE *file, const char *format, ...)
{
    Change();
    va_list arguments;
    va_start(arguments, format);
    int written = vfprintf(file, format, arguments);
    va_end(arguments);
    return written;
}

struct Hook {
    const char *dll, *function;
    void *standIn;
    void **real;
};

#define HOOK(dll, name) { dll, #name, (void *)Counted_##name, &g_real_##name }
// MoveFileExA is left out of the table and handled in main, depending on the line being run.
const Hook kHooks[] = {
    HOOK("kernel32.dll", CreateFileA), HOOK("kernel32.dll", WriteFile), HOOK("kernel32.dll", FlushFileBuffers),
    HOOK("kernel32.dll", SetEndOfFile), HOOK("kernel32.dll", MoveFileA), HOOK("kernel32.dll", CopyFileA),
    HOOK("kernel32.dll", DeleteFileA), HOOK("kernel32.dll", CreateDirectoryA), HOOK("kernel32.dll", RemoveDirectoryA),
    HOOK("kernel32.dll", SetFileAttributesA), HOOK("msvcrt.dll", fopen), HOOK("msvcrt.dll", fwrite),
    HOOK("msvcrt.dll", fputs), HOOK("msvcrt.dll", putc), HOOK("msvcrt.dll", fclose), HOOK("msvcrt.dll", remove),
    HOOK("msvcrt.dll", rename),
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 && argc != 6)
        return USAGE_EXIT;
    g_hInstance = GetModuleHandleA(NULL);
    UseInstallFolder(argv[1]);
    snprintf(g_wizardFolder, MAX_PATH, "%s\\", argv[2]);
    snprintf(g_windowsFolder, MAX_PATH, "%s\\", argv[3]);
    g_cutAt = atoi(argv[4]);
    // Five arguments run the NT line; a sixth, 9x, clears g_ntPlatform.
    g_ntPlatform = argc == 5;
    g_displayOk = CUT_DISPLAY_OK;
    g_interfaceLanguage = CUT_LANGUAGE;
    g_hMainDlg = MakeDialogWithProgressBar();
    // The fake message box answers Retry/Cancel prompts with Cancel and everything else with Yes,
    // so the child never waits on a dialog.
    g_messageReply = [](const ShownMessage &message) {
        return message.style == BIMB_RETRYCANCEL ? IDCANCEL : IDYES;
    };
    for (const Hook &hook : kHooks)
        *hook.real = HookImport(hook.dll, hook.function, hook.standIn);
    HookImport("msvcrt.dll", "fprintf", (void *)Counted_fprintf);
    // The non-NT line goes through UseOldLine; otherwise MoveFileExA is counted through HookLookup
    // rather than through the import table.
    if (argc == 6)
        UseOldLine();
    else
        g_real_MoveFileExA = HookLookup("MoveFileExA", (void *)Counted_MoveFileExA);
    int result = RunInstall();
    // A finished install exits with its change count, which K 0 uses to learn the total; a failed
    // one exits with FAILED_EXIT.
    return result ? g_changes : FAILED_EXIT;
}
