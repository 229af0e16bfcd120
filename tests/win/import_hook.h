// Faults that no real disk gives on demand (an attribute read failing between two calls)
// are made by pointing one import of this test program at a stand-in.
#pragma once
#include <windows.h>
#include <functional>

// Addresses are plain pointers: the slots hold functions of every type.
// Points every import slot of this program that holds function of dll at replacement.
// Returns the function replaced, or NULL when the program does not import it.
void *HookImport(const char *dll, const char *function, void *replacement);

// Points the slots that HookImport gave replacement back at original.
void RestoreImport(void *replacement, void *original);

// The engine looks up the calls of later systems at run time: makes this program's lookups
// of function hand out replacement until RestoreLookup. Returns the real function.
void *HookLookup(const char *function, void *replacement);
void RestoreLookup(const char *function);

// The engine takes the non-NT line's course: the platform flag cleared and MoveFileExA
// failing as the stub of Windows 95, 98 and ME does (until RestoreLookup("MoveFileExA")).
void UseOldLine();

// The seam the fault tests step in at: action runs once, just before the engine makes the
// file `name` (any folder) new, until StopWatching. 0 when the engine no longer makes its
// files through CreateFileA.
int BeforeMaking(const char *name, std::function<void()> action);
void StopWatching();
