// Turning payload items into files, the protective attributes of installed files, and moves.
#pragma once
#include <windows.h>

// Inflates "TEXT" item id into buffer (capacity bytes) and writes it as fileName in the
// install folder. 1 = written; 0 = no such item, corrupt, too large, or not writable.
// When decompression fails no file is created, opened or changed. With flush the file is
// on the disk, not only in the system's cache, before it is closed.
int ExtractResource(int id, const char *fileName, unsigned char *buffer, DWORD capacity,
                    int readOnly, int hidden, int flush = 0);

// Writes count bytes as fileName in the install folder, replacing a read-only or hidden
// file, then sets the requested attributes. 1 = all bytes written. A link standing at
// fileName is never written through: the write fails.
int WriteFileWithAttrs(const char *fileName, const unsigned char *bytes, DWORD count,
                       int readOnly, int hidden, int flush = 0);

// Removes read-only and/or hidden from path. 1 when an attribute was removed.
int ClearProtectAttrs(const char *path, int removeReadOnly, int removeHidden);

// Strips both attributes and deletes path; the result of remove(): 0 = deleted.
int DeleteUserFile(const char *path);

// Renames from to to; never a copy and a delete. 1 when done.
int MoveByRename(const char *from, const char *to);

// Gives fresh the name path, replacing the file there; the old file stays whole until the
// new one has taken its name. 1 when done; otherwise both are as they were.
int ReplaceWithFile(const char *path, const char *fresh);

// Forces what the system holds of a writable file onto the disk. 1 when done.
int FlushToDisk(const char *path);
