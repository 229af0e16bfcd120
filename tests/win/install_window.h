// A stand-in for the wizard dialog during install tests: its progress bar records every
// position.
#pragma once
#include <windows.h>
#include <vector>

extern std::vector<int> g_positions;

// A hidden window holding a progress bar stand-in as control 1026.
HWND MakeDialogWithProgressBar();
