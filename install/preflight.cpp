// The checks an install passes before it changes anything: files it must take, the room it
// needs, and a folder that takes new files.
#include "preflight.h"
#include "install_names.h"
#include "link_guard.h"
#include "payload_check.h"
#include "set_aside_files.h"
#include "volume_space.h"
#include "../base/path.h"
#include "../base/state.h"

// The set-aside folder, its journal, the settings file's rewrite and the growing directory.
enum { SPARE_CLUSTERS = 8 };

// The install moves an existing file aside, which needs only the right to delete it: on the
// NT line a program that holds the file open with full sharing (an indexer, a scanner) does
// not stop that, and the check asks for no more. The non-NT line cannot move an open file at
// all, so there the check opens it exclusively. A link is never moved: it is named, so that
// the user can remove it. Other optional entries are not looked at: the install passes over
// them when they fail.
static int CheckTarget(const InstallNames *names, int index, InstallProblem *problem)
{
    const CatalogueEntry *entry = EntryOfName(index);
    const char *name = names->name[index];
    char path[MAX_PATH];
    if (!FormatPath(path, "%s\\%s", g_installFolder, name))
        return Problem(problem, PROBLEM_IN_USE, name);
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return entry && entry->required ? Problem(problem, PROBLEM_FOLDER_IN_THE_WAY, name) : 1;
    if (!NotALink(path))
        return Problem(problem, PROBLEM_LINK, name);
    if (entry && !entry->required)
        return 1;
    const DWORD anySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = g_ntPlatform ? CreateFileA(path, DELETE, anySharing, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL)
                               : CreateFileA(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return Problem(problem, PROBLEM_IN_USE, name);
    CloseHandle(file);
    return 1;
}

// Every file written takes whole clusters, at the size the build measured for it. The old files stay, set aside, until the last new
// one is written, so what they hold is no room for the new ones. Where the system cannot say
// how full the volume is, there is nothing to check against: the install then finds out
// entry by entry, and puts everything back if it must.
static int CheckRoom(const InstallNames *names, InstallProblem *problem)
{
    ULONGLONG freeBytes = 0;
    DWORD cluster = 0;
    if (!VolumeSpace(g_installFolder, &freeBytes, &cluster))
        return 1;
    ULONGLONG needed = (ULONGLONG)SPARE_CLUSTERS * cluster;
    for (int i = 0; i < CATALOGUE_ENTRIES; i++) {
        if (names->name[FIRST_CATALOGUE_NAME + i])
            needed += (ItemSize(g_catalogue[i].id) + cluster - 1) / cluster * cluster;
    }
    if (needed <= freeBytes)
        return 1;
    Problem(problem, PROBLEM_NO_ROOM, NULL);
    problem->missingKB = (unsigned long)((needed - freeBytes + 1023) >> 10);
    return 0;
}

// The set-aside folder made and removed at once: a folder on a read-only medium, or one the
// user may not write in, refuses it. Should the install be cut off in between, the next one
// finds it empty and removes it.
static int CheckNewFile(InstallProblem *problem)
{
    char probe[MAX_PATH];
    if (!SetAsideFolder(probe) || !CreateDirectoryA(probe, NULL))
        return Problem(problem, PROBLEM_NO_NEW_FILE, NULL);
    RemoveDirectoryA(probe);
    return 1;
}

int CheckInstallCanFinish(int keepOld, InstallProblem *problem)
{
    InstallNames names;
    ListInstallNames(&names, keepOld);
    for (int index = 0; index < INSTALL_NAMES; index++) {
        if (names.name[index] && !CheckTarget(&names, index, problem))
            return 0;
    }
    return CheckRoom(&names, problem) && CheckNewFile(problem);
}
