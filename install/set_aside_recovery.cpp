// What an install cut off by a crash, a kill or a power loss left in the set-aside folder,
// settled by the next install into that folder before it looks at anything else.
#include "set_aside_files.h"
#include "file_ops.h"
#include "link_guard.h"
#include "../base/path.h"
#include "../base/state.h"
#include <stdio.h>
#include <string.h>

// A damaged journal must never reach outside the install folder.
static int PlainName(const char *name)
{
    return name[0] && name[strcspn(name, "\\/:")] == '\0';
}

// A file not in the set-aside folder was never moved, or is back already. A file the
// install made is removed; one that stays is no loss, so only a file that cannot be put
// back counts.
static int PutBackLine(int line, const char *kind, const char *name)
{
    char aside[MAX_PATH], target[MAX_PATH];
    if (!FormatPath(target, "%s\\%s", g_installFolder, name))
        return 1;
    if (strcmp(kind, JOURNAL_NEW) == 0) {
        RemoveWrittenFile(target);
        return 1;
    }
    if (!SetAsidePath(aside, line) || GetFileAttributesA(aside) == INVALID_FILE_ATTRIBUTES)
        return 1;
    return RestoreFile(aside, target);
}

// Once the install had committed itself only its old files are left to remove.
static int DiscardLine(int line, const char *kind, const char *)
{
    char aside[MAX_PATH];
    if (strcmp(kind, JOURNAL_OLD) == 0 && SetAsidePath(aside, line))
        DeleteSetAside(aside);
    return 1;
}

// Runs settle over every line, in order. 1 when each one was settled; otherwise 0 with the
// first name that was not.
static int SettleLines(char *text, int (*settle)(int line, const char *kind, const char *name),
                       InstallProblem *problem)
{
    int all = 1;
    char *next = text;
    for (int line = 0; *next; line++) {
        char *end = next + strcspn(next, "\r\n");
        char *rest = end;
        while (*rest == '\r' || *rest == '\n')
            rest++;
        *end = '\0';
        char *space = strchr(next, ' ');
        if (space) {
            *space = '\0';
            const char *name = space + 1;
            if (PlainName(name) && !settle(line, next, name) && all)
                all = Problem(problem, PROBLEM_IN_USE, name);
        }
        next = rest;
    }
    return all;
}

// An empty folder goes; one that still holds something the journal did not name (or that
// another program holds) is never emptied: it is moved out of the way under a new name.
static int ClearFolder(const char *folder, InstallProblem *problem)
{
    if (RemoveDirectoryA(folder))
        return 1;
    for (int n = 1; n < 100; n++) {
        char away[MAX_PATH];
        if (FormatPath(away, "%s.%d", folder, n) && GetFileAttributesA(away) == INVALID_FILE_ATTRIBUTES &&
            MoveByRename(folder, away))
            return 1;
    }
    return Problem(problem, PROBLEM_IN_THE_WAY, kSetAsideName);
}

// The journal read, its lines settled, then the journal removed: while it is there the next
// install settles the same lines again, which changes nothing that was settled.
static int SettleJournal(JournalKind kind, char *text, InstallProblem *problem)
{
    char path[MAX_PATH];
    if (!JournalPath(path, kind))
        return 1;
    if (!SettleLines(text, kind == JOURNAL_PUT_BACK ? PutBackLine : DiscardLine, problem))
        return 0;
    if (!DeleteFileA(path) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return Problem(problem, PROBLEM_JOURNAL, path);
    return 1;
}

// Only what the system calls no such file is no journal: one that cannot be read now is
// named, so that the user can close what holds it, and nothing is changed meanwhile.
static int SettleFolder(const char *folder, InstallProblem *problem)
{
    char text[JOURNAL_BYTES];
    static const JournalKind kKinds[] = { JOURNAL_PUT_BACK, JOURNAL_DISCARD };
    for (JournalKind kind : kKinds) {
        char path[MAX_PATH];
        if (!JournalPath(path, kind))
            return Problem(problem, PROBLEM_IN_THE_WAY, kSetAsideName);
        JournalRead read = ReadJournal(path, text);
        if (read == JOURNAL_UNREADABLE)
            return Problem(problem, PROBLEM_JOURNAL, path);
        if (read == JOURNAL_READ)
            return SettleJournal(kind, text, problem) && ClearFolder(folder, problem);
    }
    return ClearFolder(folder, problem);
}

// A link in the set-aside folder's place may lead anywhere: it is never read, emptied or
// moved (the system might move what it leads to), only named. A file there is moved out of
// the way like a folder that holds no journal.
int SettleLeftovers(InstallProblem *problem)
{
    char folder[MAX_PATH];
    if (!SetAsideFolder(folder))
        return 1;
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    if (!NotALink(folder))
        return Problem(problem, PROBLEM_LINK, kSetAsideName);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ClearFolder(folder, problem);
    return SettleFolder(folder, problem);
}
