// Files the install replaces or deletes are first moved aside into a folder of its own in
// the install folder, then put back when the install fails or discarded once it has
// finished. A journal, on the disk before the first change, names every file set aside and
// every file the install makes, so that an install cut off at any moment (a crash, a kill,
// a power loss) is settled by the next one: put back while the journal says so, discarded
// once the install had committed itself.
#pragma once
#include "install_names.h"
#include "problem.h"
#include <windows.h>

enum { ASIDE_NAME_BYTES = 40 };

// One line of the journal: an old file set aside under the line's number, or a name the
// install makes where there was no file.
struct AsideLine {
    char found[ASIDE_NAME_BYTES];   // the name as the folder spells it
    DWORD attributes;               // an old file's attributes when it was found
    int isNew;
};

// What the install did at one of its names so far.
struct NameState {
    int line;                       // its journal line, NO_FILE or SET_ASIDE_EARLIER
    int done;                       // NAME_UNTOUCHED, NAME_NEW or NAME_SET_ASIDE
};

// A name's line: NO_FILE when the folder has no file of that name, SET_ASIDE_EARLIER when
// an earlier name set the same file aside (a case-blind file system holds one file for
// "Charlist.dic" and "charlist.dic").
enum { NO_FILE = -1, SET_ASIDE_EARLIER = -2 };
enum { NAME_UNTOUCHED, NAME_NEW, NAME_SET_ASIDE };

struct SetAsideList {
    const InstallNames *names;
    NameState name[INSTALL_NAMES];
    AsideLine line[INSTALL_NAMES];
    int lines;
    int oldFiles;                   // lines that are old files: new files are then flushed
    HANDLE folder;                  // the install folder, held so that it cannot be renamed
};

// What an earlier install that was cut off left: put back or discarded as its journal
// says, and its folder removed. 1 when nothing is left; 0 with the problem (a journal that
// cannot be read, a file that cannot be put back, a link or a file in the way).
int SettleLeftovers(InstallProblem *problem);

// Notes which of the names have a file in the install folder, makes the set-aside folder
// fresh and writes the journal to the disk; nothing is moved yet. Until the list is put back
// or discarded the install folder is held open, so that no one can rename it and put a link
// in its place. 0 when it cannot begin.
int BeginSetAside(SetAsideList *list, const InstallNames *names);

// Frees name index, which the install deletes or may write later: the file there is moved
// aside. 1 when the name is free.
int TakeName(SetAsideList *list, int index);

// The file of a catalogue name: whatever stood there set aside, the entry written (inflated
// in buffer, INSTALL_BUFFER_BYTES), and on failure the old file put back. 1 when written.
int WriteName(SetAsideList *list, int index, unsigned char *buffer);

// The commit: from here on the new installation stands and a cut-off install is finished
// by the next one instead of undone. 0 with the journal named in problem when it cannot be
// marked so.
int CommitSetAside(SetAsideList *list, InstallProblem *problem);

// Undoes everything, last name first. Whatever cannot be put back now stays named in the
// journal for the next install.
void PutBackAll(SetAsideList *list);

// After the commit: the old files go, then the journal and the folder.
void DiscardSetAside(SetAsideList *list);
