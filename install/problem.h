// What keeps an install from starting, found before it changes anything, and the question
// that lets the user clear it and try again.
#pragma once
#include "../msgbox/messages.h"
#include <windows.h>

enum {
    PROBLEM_IN_USE = 1,         // a file held open by a program, or one that cannot be written
    PROBLEM_FOLDER_IN_THE_WAY,  // a folder where a required file goes
    PROBLEM_NO_ROOM,            // the volume is too full
    PROBLEM_NO_NEW_FILE,        // the install folder takes no new file
    PROBLEM_JOURNAL,            // the set-aside journal cannot be read or changed
    PROBLEM_LINK,               // a link where the install reads, moves or writes
    PROBLEM_IN_THE_WAY          // something where the set-aside folder goes
};

struct InstallProblem {
    int kind;
    char name[MAX_PATH];        // the file, folder or journal, for all kinds but the room
    unsigned long missingKB;    // what the volume lacks, for PROBLEM_NO_ROOM
};

// Fills problem and returns 0, so that a check can end with "return Problem(...)".
int Problem(InstallProblem *problem, int kind, const char *name);

// Names the problem in a bilingual message with Retry and Cancel. 1 when the user chose Retry.
int AskToRetry(const InstallProblem *problem);

// The message of a kind of problem; its %s stands for the name, or the kilobytes missing.
const BilingualText &ProblemText(int kind);
