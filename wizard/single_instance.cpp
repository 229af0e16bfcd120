// One installer at a time on the machine: two copies installing into one folder would
// interleave their writes, and one would take the other's live journal for a cut-off one.
#include "single_instance.h"
#include <windows.h>

// In the global namespace, so that a copy started in another logon (fast user switching, a
// remote desktop) sees it too. Systems without namespaces (the non-NT line, NT before
// Terminal Server) refuse a name with a backslash: they get the bare name.
static const char kGlobalName[] = "Global\\Pendrel Setup is running";
static const char kRunningName[] = "Pendrel Setup is running";

// 1 when this is the only copy. A mutex that exists but may not be opened (made by a copy
// running as another user) is another copy as much as one that opens.
static int ClaimName(const char *name, int *refused)
{
    SetLastError(0);
    HANDLE running = CreateMutexA(NULL, FALSE, name);
    DWORD error = GetLastError();
    *refused = !running && error != ERROR_ACCESS_DENIED;
    if (!running)
        return error != ERROR_ACCESS_DENIED;
    return error != ERROR_ALREADY_EXISTS;
}

// The handle stays open until the process ends, when the system lets the name go, however
// the process ends. Where no mutex can be made at all nothing can be told, and the install
// goes on.
int ClaimSingleInstance(void)
{
    int refused = 0;
    int alone = ClaimName(kGlobalName, &refused);
    if (refused)
        alone = ClaimName(kRunningName, &refused);
    return alone;
}
