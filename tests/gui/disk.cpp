// Disk preparation and checks for the scenarios; protected files are unlocked before any change.
#include "disk.h"
#include "driver.h"
#include <stdio.h>
#include <string.h>

// GetLastError is read straight after RemoveTree fails, so the number printed is the error that
// call left.
void RemoveOrFail(const std::string &path)
{
    if (!RemoveTree(path))
        Fail("cannot remove %s (error %lu)", path.c_str(), (unsigned long)GetLastError());
}

bool IsFolder(const std::string &path)
{
    DWORD attributes = Attributes(path);
    // Both tests are needed: INVALID_FILE_ATTRIBUTES has every bit set, so a missing path would
    // pass the directory test alone.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolder(const std::string &path)
{
    // CreateDirectoryA also fails when the folder already exists or its parent does not, so
    // callers start from an absent path whose parent is present.
    if (!CreateDirectoryA(path.c_str(), NULL))
        Fail("cannot create folder %s (error %lu)", path.c_str(), (unsigned long)GetLastError());
}

std::string ReadWholeFile(const std::string &path)
{
    std::string content;
    if (!ReadText(path, &content))
        Fail("cannot read %s (error %lu)", path.c_str(), (unsigned long)GetLastError());
    return content;
}

void WriteWholeFile(const std::string &path, const std::string &content)
{
    if (!WriteText(path, content))
        Fail("cannot write %s (error %lu)", path.c_str(), (unsigned long)GetLastError());
}

// Entries directly inside the folder that are folders, or that are not; "." and ".." left out.
static int CountEntries(const std::string &folder, bool folders)
{
    int count = 0;
    ForEachEntry(folder, [&](const std::string &, const WIN32_FIND_DATAA &found) {
        // The comparison adds 1 when the entry's kind matches `folders`. For example, a sub-folder
        // counted with folders true adds 1, and a plain file adds 0.
        count += ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders;
    });
    return count;
}

int CountFiles(const std::string &folder)
{
    return CountEntries(folder, false);
}

int CountFolders(const std::string &folder)
{
    return CountEntries(folder, true);
}

bool EndsWith(const std::string &text, const std::string &tail)
{
    // The size test comes first so that text.size() - tail.size() cannot wrap around.
    // EndsWith("ab", ".lnk") returns false there, and the compare is case-sensitive.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string SnapshotText(const std::string &folder)
{
    // Only these bits go to Snapshot, so two entries that differ in other attribute bits, such as
    // archive, give the same text.
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
    std::string all;
    for (const std::string &line : Snapshot(folder, kept))
        all += line + "\n";
    return all;
}
