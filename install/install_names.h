// The names of the files the install deletes or writes, in the order it does so.
#pragma once
#include "catalogue.h"

enum { OLD_DICTIONARY_PATHS = 64, DICTIONARY_NAME_BYTES = 24, SCRATCH_NAMES = 2 };
enum { FIRST_CATALOGUE_NAME = OLD_DICTIONARY_PATHS, FIRST_SCRATCH_NAME = FIRST_CATALOGUE_NAME + CATALOGUE_ENTRIES };
enum { INSTALL_NAMES = FIRST_SCRATCH_NAME + SCRATCH_NAMES };

// The user's old dictionary files first (deleted), then the catalogue's files (written),
// then the names the settings update may write beside the settings file for a moment.
struct InstallNames {
    const char *name[INSTALL_NAMES];    // NULL for an entry skipped to keep the old word base
    char dictionary[OLD_DICTIONARY_PATHS][DICTIONARY_NAME_BYTES];
};

void ListInstallNames(InstallNames *names, int keepOld);

// The index-th (0-63) old dictionary name, in the order the install deletes them.
void OldDictionaryName(int index, char name[DICTIONARY_NAME_BYTES]);

// The catalogue entry that writes name index; NULL for a name the install only frees.
const CatalogueEntry *EntryOfName(int index);

// 1 when the install may leave a file of its own at name index: a catalogue file, or one
// the settings update makes.
int MadeByInstall(int index);
