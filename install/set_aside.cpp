// Moving the files an install replaces or deletes aside, and putting them back or discarding
// them at its end.
#include "set_aside_files.h"
#include "file_ops.h"
#include "install.h"
#include "link_guard.h"
#include "../base/path.h"
#include "../base/state.h"
#include <stdio.h>
#include <string.h>

// Bits a file written over in place keeps and a new file would not have.
static const DWORD CARRIED_ATTRIBUTES = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY |
                                        FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The install's names are ASCII, so folding ASCII letters alone matches them as a case-blind
// file system does, and a double-byte name can never match one.
static int SameName(const char *a, const char *b)
{
    for (; *a && *b; a++, b++) {
        char x = *a >= 'A' && *a <= 'Z' ? (char)(*a + 32) : *a;
        char y = *b >= 'A' && *b <= 'Z' ? (char)(*b + 32) : *b;
        if (x != y)
            return 0;
    }
    return *a == *b;
}

static int AddLine(SetAsideList *list, const char *name, DWORD attributes, int isNew)
{
    AsideLine &line = list->line[list->lines];
    snprintf(line.found, ASIDE_NAME_BYTES, "%s", name);
    line.attributes = attributes;
    line.isNew = isNew;
    list->oldFiles += !isNew;
    return list->lines++;
}

// A file of the folder that the install will replace or delete gets the next journal line,
// under the first name that matches; later names of the same file are marked, since the
// first one moves it away before they are written.
static void NoteExisting(SetAsideList *list, const WIN32_FIND_DATAA *found)
{
    if (strlen(found->cFileName) >= ASIDE_NAME_BYTES)
        return;
    int line = NO_FILE;
    for (int index = 0; index < INSTALL_NAMES; index++) {
        const char *name = list->names->name[index];
        NameState &state = list->name[index];
        if (!name || state.line != NO_FILE || !SameName(name, found->cFileName))
            continue;
        if (line == NO_FILE)
            line = state.line = AddLine(list, found->cFileName, found->dwFileAttributes, 0);
        else
            state.line = SET_ASIDE_EARLIER;
    }
}

// The names the install makes where there was no file, so that a cut-off install's files
// can be removed too.
static void NoteNewNames(SetAsideList *list)
{
    for (int index = 0; index < INSTALL_NAMES; index++) {
        if (list->names->name[index] && MadeByInstall(index) && list->name[index].line == NO_FILE)
            AddLine(list, list->names->name[index], 0, 1);
    }
}

// One look through the folder instead of one per name: a fresh install costs nothing more.
static void NoteFolder(SetAsideList *list)
{
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA found;
    HANDLE search = FormatPath(pattern, "%s\\*", g_installFolder) ? FindFirstFileA(pattern, &found)
                                                                   : INVALID_HANDLE_VALUE;
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            NoteExisting(list, &found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Without delete sharing, so that the folder (and any folder above it) cannot be renamed
// while the install writes into it: a file made new in it then always lands in it. The
// non-NT line opens no folders, and has no links either.
static HANDLE HoldFolder(void)
{
    return CreateFileA(g_installFolder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, NULL);
}

static void ReleaseFolder(SetAsideList *list)
{
    if (list->folder != INVALID_HANDLE_VALUE)
        CloseHandle(list->folder);
    list->folder = INVALID_HANDLE_VALUE;
}

int BeginSetAside(SetAsideList *list, const InstallNames *names)
{
    list->names = names;
    list->lines = 0;
    list->oldFiles = 0;
    list->folder = g_ntPlatform ? HoldFolder() : INVALID_HANDLE_VALUE;
    for (NameState &state : list->name) {
        state.line = NO_FILE;
        state.done = NAME_UNTOUCHED;
    }
    NoteFolder(list);
    NoteNewNames(list);
    char folder[MAX_PATH];
    if (SetAsideFolder(folder) && MakeSetAsideFolder(folder)) {
        if (WriteJournal(list))
            return 1;
        RemoveDirectoryA(folder);
    }
    ReleaseFolder(list);
    return 0;
}

// The name index is written under: an old file's own spelling, so a replacement keeps it.
static const char *NameInFolder(const SetAsideList *list, int index)
{
    const NameState &state = list->name[index];
    return state.done == NAME_SET_ASIDE ? list->line[state.line].found : list->names->name[index];
}

// A name without a file becomes the install's once the install may write there. A link is
// never moved: the system might move what it leads to instead.
int TakeName(SetAsideList *list, int index)
{
    NameState &state = list->name[index];
    if (state.line < 0) {
        state.done = MadeByInstall(index) ? NAME_NEW : NAME_UNTOUCHED;
        return 1;
    }
    char from[MAX_PATH], to[MAX_PATH];
    if (!FormatPath(from, "%s\\%s", g_installFolder, list->line[state.line].found) || !SetAsidePath(to, state.line) ||
        !NotALink(from) || !MoveByRename(from, to))
        return 0;
    state.done = NAME_SET_ASIDE;
    return 1;
}

// A replacement keeps the old file's attribute bits other than the protective ones, as a
// file written over in place does.
static void CarryOverAttributes(const SetAsideList *list, int index)
{
    if (list->name[index].done != NAME_SET_ASIDE)
        return;
    DWORD carried = list->line[list->name[index].line].attributes & CARRIED_ATTRIBUTES;
    char path[MAX_PATH];
    if (!carried || !FormatPath(path, "%s\\%s", g_installFolder, NameInFolder(list, index)))
        return;
    DWORD now = GetFileAttributesA(path);
    if (now != INVALID_FILE_ATTRIBUTES && (now & carried) != carried)
        SetFileAttributesA(path, now | carried);
}

void RemoveWrittenFile(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && NotALink(path))
        DeleteUserFile(path);
}

int RestoreFile(const char *aside, const char *target)
{
    if (!NotALink(aside) || !NotALink(target))
        return 0;
    RemoveWrittenFile(target);
    return MoveByRename(aside, target);
}

void DeleteSetAside(const char *aside)
{
    if (NotALink(aside))
        DeleteUserFile(aside);
}

// Undoes what the install did at name index: what it wrote goes, the old file comes back.
// 1 when nothing of the name is left aside.
static int PutBack(SetAsideList *list, int index)
{
    NameState &state = list->name[index];
    char path[MAX_PATH], aside[MAX_PATH];
    if (state.done == NAME_UNTOUCHED || !FormatPath(path, "%s\\%s", g_installFolder, NameInFolder(list, index)))
        return state.done == NAME_UNTOUCHED;
    if (state.done == NAME_NEW)
        RemoveWrittenFile(path);
    else if (!SetAsidePath(aside, state.line) || !RestoreFile(aside, path))
        return 0;
    state.done = NAME_UNTOUCHED;
    return 1;
}

// Over an earlier installation every new file is flushed as it is written, so that none
// can be lost once the old ones are discarded; a fresh install has nothing to lose.
int WriteName(SetAsideList *list, int index, unsigned char *buffer)
{
    const CatalogueEntry *entry = EntryOfName(index);
    if (!TakeName(list, index))
        return 0;
    if (ExtractResource(entry->id, NameInFolder(list, index), buffer, INSTALL_BUFFER_BYTES, entry->readOnly,
                        entry->hidden, list->oldFiles > 0)) {
        CarryOverAttributes(list, index);
        return 1;
    }
    PutBack(list, index);
    return 0;
}

// The settings file was rewritten after it was written: its last state must be on the disk
// too. It is read-only by now, so for a moment it is not.
static void FlushSettingsFile(const SetAsideList *list)
{
    char path[MAX_PATH];
    if (list->oldFiles == 0 || !FormatPath(path, "%s\\appcfg.ini", g_installFolder))
        return;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !NotALink(path))
        return;
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    FlushToDisk(path);
    SetFileAttributesA(path, attributes);
}

// A rename is all or nothing, so the journal says one thing or the other whenever the
// install is cut off.
int CommitSetAside(SetAsideList *list, InstallProblem *problem)
{
    char putBack[MAX_PATH], discard[MAX_PATH];
    FlushSettingsFile(list);
    if (JournalPath(putBack, JOURNAL_PUT_BACK) && JournalPath(discard, JOURNAL_DISCARD) &&
        MoveByRename(putBack, discard))
        return 1;
    return Problem(problem, PROBLEM_JOURNAL, putBack);
}

void PutBackAll(SetAsideList *list)
{
    int all = 1;
    for (int index = INSTALL_NAMES - 1; index >= 0; index--)
        all = PutBack(list, index) && all;
    char path[MAX_PATH];
    if (all && JournalPath(path, JOURNAL_PUT_BACK) && DeleteFileA(path) && SetAsideFolder(path))
        RemoveDirectoryA(path);
    ReleaseFolder(list);
}

// What cannot be removed now (a file another program holds) is removed by the next install,
// which finds the discard journal.
void DiscardSetAside(SetAsideList *list)
{
    char path[MAX_PATH];
    for (int line = 0; line < list->lines; line++) {
        if (!list->line[line].isNew && SetAsidePath(path, line))
            DeleteSetAside(path);
    }
    if (JournalPath(path, JOURNAL_DISCARD) && DeleteFileA(path) && SetAsideFolder(path))
        RemoveDirectoryA(path);
    ReleaseFolder(list);
}
