// What the driver prepares and checks on disk inside the Wine prefix: the shared file helpers
// (tests/common/files.h), failing the run where a step the scenario relies on fails.
#pragma once
#include "tests/common/files.h"
#include <windows.h>
#include <string>

// Deletes a file or a folder and everything in it, or fails the run.
void RemoveOrFail(const std::string &path);
bool IsFolder(const std::string &path);
void MakeFolder(const std::string &path);
// The whole file, or fails the run when it cannot be read.
std::string ReadWholeFile(const std::string &path);
// Replaces the file's content, clearing its protection first, or fails the run.
void WriteWholeFile(const std::string &path, const std::string &content);
// Plain files directly inside the folder (sub-folders not counted).
int CountFiles(const std::string &folder);
// Sub-folders directly inside the folder.
int CountFolders(const std::string &folder);
bool EndsWith(const std::string &text, const std::string &tail);
// Snapshot (tests/common/files.h) of the protection attributes (read-only, hidden, system,
// folder), one line an entry; "" when the folder does not exist.
std::string SnapshotText(const std::string &folder);
