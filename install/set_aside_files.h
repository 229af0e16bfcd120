// The set-aside folder and its journal on the disk: shared by the install that writes them
// and the next one that settles what a cut-off install left. Private to the set-aside.
#pragma once
#include "set_aside.h"

// The set-aside folder's own name in the install folder, for messages.
extern const char kSetAsideName[];

// The set-aside folder, a file in it by journal line, and the journal while the install may
// still be undone (put back) and once it has committed itself (discard).
enum JournalKind { JOURNAL_PUT_BACK, JOURNAL_DISCARD };
int SetAsideFolder(char *path);
int SetAsidePath(char *path, int line);
int JournalPath(char *path, JournalKind kind);

// How a journal line starts: a file set aside, or a name the install makes.
#define JOURNAL_OLD "old"
#define JOURNAL_NEW "new"

// Makes the set-aside folder, which must not exist yet; on the NT line, run with
// administrator rights, only administrators and the system may change it. 1 when made.
int MakeSetAsideFolder(const char *folder);

// Writes the put-back journal, new and whole, to the disk. 1 when done.
int WriteJournal(const SetAsideList *list);

enum { JOURNAL_BYTES = 16 * 1024 };    // a whole journal is under 9 KB
enum JournalRead { JOURNAL_READ, JOURNAL_NONE, JOURNAL_UNREADABLE };
// Reads a journal whole into text (JOURNAL_BYTES), NUL-terminated. JOURNAL_NONE only when
// the system says there is no such file; a journal held by another program, a link, or one
// too long is JOURNAL_UNREADABLE.
JournalRead ReadJournal(const char *path, char *text);

// Removes what the install wrote at path, unless a folder or a link stands there.
void RemoveWrittenFile(const char *path);

// Moves an old file from aside back to target, replacing what the install wrote there.
// 0 when a link stands at either name, or the move fails.
int RestoreFile(const char *aside, const char *target);

// Deletes a file set aside, unless it is a link.
void DeleteSetAside(const char *aside);
