// A reinstall in a process of its own that ends itself just before its k-th change to the
// disk, as a crash or a kill would end it:
//   cut_child FOLDER WIZARD_FOLDER WINDOWS_FOLDER K [9x]
// K 0 runs the whole install; 9x runs it as on the non-NT line, whose kernel has no
// MoveFileExA. Exits with the number of changes the install made, or with one of these.
#pragma once

enum { CUT_EXIT = 60000, FAILED_EXIT = 60001, USAGE_EXIT = 60002 };

// The wizard's answers the child installs with, unlike an earlier installation's.
enum { CUT_DISPLAY_OK = 0, CUT_LANGUAGE = 2 };
