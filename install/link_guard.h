// Links in the install folder. The installer runs with administrator rights in a folder that
// other users may write to: a link planted there must never lead it to a file or folder
// elsewhere. Windows 95, 98 and ME have no links; NT 5 has junctions; later systems also
// tell where an open handle really leads.
#pragma once
#include <windows.h>

// 1 when attributes, as read, mark a link (a reparse point).
int IsLinkAttributes(DWORD attributes);

// 1 when the open handle's file or folder is the one at path, which lies in the install
// folder, and not one a link leads to; also 1 where the system cannot tell.
int HandleIsAt(HANDLE handle, const char *path);

// 1 when path, in the install folder, names a file or folder of its own rather than a link
// to one, or names nothing. Opens path without reading or changing it.
int NotALink(const char *path);

// Opens an existing file of the install folder for reading, never through a link: on a
// link INVALID_HANDLE_VALUE with ERROR_CANT_ACCESS_FILE. Otherwise as CreateFileA does.
HANDLE OpenToRead(const char *path);
