// A stand-in for the wizard dialog during install tests.
#include "install_window.h"
#include <commctrl.h>

std::vector<int> g_positions;

// Each PBM_SETPOS position is appended to g_positions, and every message, that one included, still
// goes on to DefWindowProcA.
static LRESULT CALLBACK ProgressRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PBM_SETPOS)
        g_positions.push_back((int)wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeDialogWithProgressBar()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProgressRecorderProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "PdProgressRecorder";
    // On a later call the class already exists and registration fails, but the class registered
    // first, with the same procedure, is used.
    RegisterClassA(&windowClass);
    HWND dialog = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    CreateWindowA("PdProgressRecorder", "", WS_CHILD, 0, 0, 100, 10, dialog,
                  (HMENU)(INT_PTR)1026, GetModuleHandleA(NULL), NULL);
    return dialog;
}
