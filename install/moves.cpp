// Moving files by renaming them, and replacing one file with another whole.
#include "file_ops.h"
#include "../base/path.h"

typedef BOOL(WINAPI *MoveFileExProc)(LPCSTR, LPCSTR, DWORD);

// The NT line's move, looked up so that systems without it still load us. Windows 95, 98
// and ME export it as a stub that fails with ERROR_CALL_NOT_IMPLEMENTED.
static MoveFileExProc MoveCall(void)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? (MoveFileExProc)(void (*)(void))GetProcAddress(kernel, "MoveFileExA") : NULL;
}

// MoveFileA may copy a file to another volume and delete it after: cut off in between, a
// half-written copy would stand beside the whole original.
int MoveByRename(const char *from, const char *to)
{
    MoveFileExProc moveEx = MoveCall();
    if (moveEx) {
        if (moveEx(from, to, 0))
            return 1;
        if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
            return 0;
    }
    return MoveFileA(from, to);
}

// The non-NT line has no replacing move: there the old file is set aside first and put
// back when the new one cannot take its name. Between the two moves neither file has the
// name; the next replacement puts the old one back first.
int ReplaceWithFile(const char *path, const char *fresh)
{
    MoveFileExProc moveEx = MoveCall();
    if (moveEx) {
        if (moveEx(fresh, path, MOVEFILE_REPLACE_EXISTING))
            return 1;
        if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
            return 0;
    }
    char aside[MAX_PATH];
    if (!FormatPath(aside, "%s.old", path))
        return 0;
    // Cut off between the two moves, an earlier replacement left the old file aside alone.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        MoveFileA(aside, path);
    DeleteUserFile(aside);
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && !MoveFileA(path, aside))
        return 0;
    if (!MoveFileA(fresh, path)) {
        MoveFileA(aside, path);
        return 0;
    }
    DeleteUserFile(aside);
    return 1;
}

// Where the file cannot be opened for writing (it is read-only), nothing of it is flushed.
int FlushToDisk(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    int flushed = FlushFileBuffers(file);
    CloseHandle(file);
    return flushed;
}
