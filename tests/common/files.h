// Files and folders as every Windows-side test prepares and compares them: scratch folders,
// whole-file reads and writes, trees removed and copied, snapshots, Wine's Unix-side links,
// and the built installers loaded as data.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

const DWORD RO_HIDDEN = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;

// A new empty folder under the temporary folder, without a trailing backslash: under
// PENDREL_TEST_TEMP where that names a folder (one in memory, where the many installs of
// the tests cost no disk writes).
std::string MakeTestFolder();
// Calls visit with each entry directly inside folder ("." and ".." left out), its name and
// what the system found of it. The number of entries.
int ForEachEntry(const std::string &folder,
                 const std::function<void(const std::string &name, const WIN32_FIND_DATAA &found)> &visit);

// Deletes a file, or a folder and everything in it, read-only and hidden files included; a
// link in it is removed, never followed. true when nothing of it is left.
bool RemoveTree(const std::string &path);

// Replaces the file's bytes, clearing its protection first, then gives it attributes (none:
// as made). true when every byte was written.
bool WriteText(const std::string &path, const std::string &bytes, DWORD attributes = 0);
// The whole file; "" when it cannot be read.
std::string ReadText(const std::string &path);
bool ReadText(const std::string &path, std::string *bytes);
bool Exists(const std::string &path);
DWORD Attributes(const std::string &path);
long long FileSize(const std::string &path);

// Every entry of a folder and its sub-folders, sorted: name, the attributes among `shown`,
// and for a file its size and CRC-32. Equal snapshots mean byte for byte the same, and the
// same in every attribute shown.
std::vector<std::string> Snapshot(const std::string &folder, DWORD shown = ~(DWORD)0);
// The lines of one snapshot missing from the other, each marked "-" (was) or "+" (is); ""
// when they are equal.
std::string Differences(const std::vector<std::string> &was, const std::vector<std::string> &is);
// A copy of a folder and everything in it, attributes included.
void CopyTree(const std::string &from, const std::string &to);

// A symbolic link at link to target, made on the Unix side under Wine, as a user of the
// machine would plant it. Wine shows a link to a folder as a reparse point, one to a file as
// the file itself. false where it cannot be made.
bool MakeLink(const std::string &link, const std::string &target);
void RemoveLink(const std::string &link);

// Points the installer's folders at the given test folder (in the programs that hold the
// installer's code).
inline void UseInstallFolder(const std::string &folder)
{
    extern char g_installFolder[MAX_PATH];
    lstrcpynA(g_installFolder, folder.c_str(), MAX_PATH);
}

// The built installer (PendrelSetup.exe in the current folder) loaded as data: its
// resources are the real payload, glyph atlas and licences. NULL when it is missing.
HINSTANCE InstallerModule();
// The same for the publisher's build the tests make (tests\PublisherSetup.exe), whose
// product folder is PUBLISHER_PRODUCT.
HINSTANCE PublisherModule();
