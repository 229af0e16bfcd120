// Every fixed message the installer shows, its Chinese text and its English one, named once:
// the program shows them from here, and the tests that drive it read them from here too.
#pragma once

struct BilingualText {
    const char *chinese;
    const char *english;
};

extern const BilingualText kMsgNoMemory;        // a work buffer cannot be had
extern const BilingualText kMsgAlreadyRunning;  // a second copy started
extern const BilingualText kMsgChoose;          // the display check left unanswered
extern const BilingualText kMsgBadFolder;       // the install folder cannot be made
extern const BilingualText kMsgOldWordBase;     // the old-word-base question
extern const BilingualText kMsgSuccess;
extern const BilingualText kMsgFailure;
extern const BilingualText kMsgNoStartMenu;     // a Start-menu entry could not be made
