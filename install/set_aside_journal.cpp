// Where set-aside files go, and the journal that names them on the disk.
#include "set_aside_files.h"
#include "link_guard.h"
#include "../base/path.h"
#include "../base/state.h"
#include "../base/system_dlls.h"
#include <stdio.h>

// Short names, so that a path that fits a catalogue file also fits a set-aside one.
const char kSetAsideName[] = "~pdsetup";
static const char *const kJournalNames[] = { "putback.lst", "discard.lst" };

int SetAsideFolder(char *path)
{
    return FormatPath(path, "%s\\%s", g_installFolder, kSetAsideName);
}

// The journal's line number is the file's name there.
int SetAsidePath(char *path, int line)
{
    return FormatPath(path, "%s\\%s\\%03d.old", g_installFolder, kSetAsideName, line);
}

int JournalPath(char *path, JournalKind kind)
{
    return FormatPath(path, "%s\\%s\\%s", g_installFolder, kSetAsideName, kJournalNames[kind]);
}

typedef BOOL(WINAPI *SddlToSecurityProc)(LPCSTR, DWORD, PSECURITY_DESCRIPTOR *, PULONG);
typedef BOOL(WINAPI *MemberProc)(HANDLE, PSID, PBOOL);
typedef BOOL(WINAPI *AllocateSidProc)(PSID_IDENTIFIER_AUTHORITY, BYTE, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                      DWORD, DWORD, PSID *);
typedef PVOID(WINAPI *FreeSidProc)(PSID);

// Full control for the system and the administrators, nothing for anyone else, and nothing
// inherited from the install folder, which every user may be allowed to change.
static const char kAdministratorsOnly[] = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

static int RunsAsAdministrator(HMODULE advapi)
{
    MemberProc isMember = (MemberProc)(void (*)(void))GetProcAddress(advapi, "CheckTokenMembership");
    AllocateSidProc allocate = (AllocateSidProc)(void (*)(void))GetProcAddress(advapi, "AllocateAndInitializeSid");
    FreeSidProc release = (FreeSidProc)(void (*)(void))GetProcAddress(advapi, "FreeSid");
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = NULL;
    if (!isMember || !allocate || !release ||
        !allocate(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators))
        return 0;
    BOOL member = FALSE;
    if (!isMember(NULL, administrators, &member))
        member = FALSE;
    release(administrators);
    return member;
}

// Only where the system knows both calls (Windows 2000 on) and the user is an administrator:
// a user without those rights could not change the folder's owner rules afterwards.
static PSECURITY_DESCRIPTOR AdministratorsOnly(void)
{
    HMODULE advapi = g_ntPlatform ? LoadSystemDll("advapi32.dll") : NULL;
    SddlToSecurityProc convert = advapi ? (SddlToSecurityProc)(void (*)(void))GetProcAddress(
                                              advapi, "ConvertStringSecurityDescriptorToSecurityDescriptorA")
                                        : NULL;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!convert || !RunsAsAdministrator(advapi) || !convert(kAdministratorsOnly, 1 /* SDDL_REVISION_1 */, &descriptor, NULL))
        return NULL;
    return descriptor;
}

int MakeSetAsideFolder(const char *folder)
{
    SECURITY_ATTRIBUTES security = { sizeof security, AdministratorsOnly(), FALSE };
    int made = CreateDirectoryA(folder, security.lpSecurityDescriptor ? &security : NULL);
    if (security.lpSecurityDescriptor)
        LocalFree(security.lpSecurityDescriptor);
    if (made && !NotALink(folder)) {
        RemoveDirectoryA(folder);
        made = 0;
    }
    return made;
}

// One line a file, in the install's order: "old NAME" for a file set aside as line number
// NNN.old, "new NAME" for a name the install makes where there was no file. 0 when the
// lines do not fit the journal's size.
static DWORD FormatLines(const SetAsideList *list, char *text)
{
    DWORD length = 0;
    for (int line = 0; line < list->lines; line++) {
        int added = snprintf(text + length, JOURNAL_BYTES - length, "%s %s\r\n",
                             list->line[line].isNew ? JOURNAL_NEW : JOURNAL_OLD, list->line[line].found);
        if (added <= 0 || added >= (int)(JOURNAL_BYTES - length))
            return 0;
        length += (DWORD)added;
    }
    return length;
}

// Whole and flushed to the disk, in one write, before the first file moves: a journal that
// names a file not yet moved costs nothing, a moved file that no journal names would be lost
// to the user.
int WriteJournal(const SetAsideList *list)
{
    char text[JOURNAL_BYTES];
    char path[MAX_PATH];
    DWORD length = FormatLines(list, text);
    if (!length || !JournalPath(path, JOURNAL_PUT_BACK))
        return 0;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    int whole = WriteFile(file, text, length, &written, NULL) && written == length && FlushFileBuffers(file);
    whole = CloseHandle(file) && whole;
    if (!whole)
        DeleteFileA(path);
    return whole;
}

JournalRead ReadJournal(const char *path, char *text)
{
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? JOURNAL_NONE : JOURNAL_UNREADABLE;
    DWORD size = GetFileSize(file, NULL), got = 0;
    int read = size != INVALID_FILE_SIZE && size < JOURNAL_BYTES && ReadFile(file, text, size, &got, NULL) &&
               got == size;
    CloseHandle(file);
    if (!read)
        return JOURNAL_UNREADABLE;
    text[size] = '\0';
    return JOURNAL_READ;
}
