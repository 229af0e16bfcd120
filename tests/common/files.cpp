// Files and folders as every Windows-side test prepares and compares them.
#include "files.h"
#include <algorithm>
#include <functional>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

std::string MakeTestFolder()
{
    // The counter persists across calls in the process, and the process id keeps concurrent test
    // runs apart.
    static int counter;
    char temp[MAX_PATH];
    const char *memory = getenv("PENDREL_TEST_TEMP");
    DWORD attributes = memory ? GetFileAttributesA(memory) : INVALID_FILE_ATTRIBUTES;
    // PENDREL_TEST_TEMP is used only when it names an existing folder; a backslash is added
    // because the folder name is appended directly, as it is to GetTempPathA's result.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        snprintf(temp, sizeof temp, "%s\\", memory);
    else
        GetTempPathA(sizeof temp, temp);
    for (;;) {
        char folder[MAX_PATH];
        snprintf(folder, sizeof folder, "%spdtest_%lu_%d", temp, GetCurrentProcessId(), ++counter);
        // When the name is taken, the loop tries the next number until a folder is created.
        if (CreateDirectoryA(folder, NULL))
            return folder;
    }
}

int ForEachEntry(const std::string &folder,
                 const std::function<void(const std::string &name, const WIN32_FIND_DATAA &found)> &visit)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // Only a failed search returns 0 without visiting; an empty folder still lists "." and "..",
    // so it also returns 0, but only after a successful search.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int entries = 0;
    do {
        std::string name = found.cFileName;
        // continue inside do-while still reaches FindNextFileA, so skipping these names does not
        // stop the walk.
        if (name == "." || name == "..")
            continue;
        entries++;
        visit(name, found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}

bool RemoveTree(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A path that is already gone counts as removed.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    // The reparse point is checked before anything else so that a linked folder is unlinked, never
    // walked into; success means the path no longer exists.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveLink(path);
        return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    }
    // Clearing the attributes first lets a read-only file be deleted.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return DeleteFileA(path.c_str()) != 0;
    // The children's results are ignored; RemoveDirectoryA fails while anything is left, so its
    // result covers them.
    ForEachEntry(path, [&](const std::string &name, const WIN32_FIND_DATAA &) { RemoveTree(path + "\\" + name); });
    return RemoveDirectoryA(path.c_str()) != 0;
}

bool WriteText(const std::string &path, const std::string &bytes, DWORD attributes)
{
    // CREATE_ALWAYS fails on an existing hidden or read-only file, hence the attributes are
    // cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL) && written == bytes.size();
    CloseHandle(file);
    if (attributes)
        SetFileAttributesA(path.c_str(), attributes);
    return whole;
}

bool ReadText(const std::string &path, std::string *bytes)
{
    bytes->clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The buffer is sized from GetFileSize's low 32 bits; an empty file skips ReadFile and counts
    // as whole.
    bytes->resize(GetFileSize(file, NULL));
    DWORD read = 0;
    bool whole = bytes->empty() || (ReadFile(file, &(*bytes)[0], (DWORD)bytes->size(), &read, NULL) &&
                                    read == bytes->size());
    CloseHandle(file);
    return whole;
}

std::string ReadText(const std::string &path)
{
    std::string bytes;
    // The success flag is dropped: an unreadable file yields "" here, the same as an empty one.
    ReadText(path, &bytes);
    return bytes;
}

bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

DWORD Attributes(const std::string &path)
{
    return GetFileAttributesA(path.c_str());
}

long long FileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // A size with high part 1 and low part 0 gives 4294967296; -1 means the attributes could not
    // be read.
    return ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

static void ListEntries(const std::string &folder, const std::string &prefix, DWORD shown,
                        std::vector<std::string> *lines)
{
    ForEachEntry(folder, [&](const std::string &name, const WIN32_FIND_DATAA &found) {
        char line[80];
        // Only the attributes within shown are printed: read-only plus archive with every bit
        // shown gives " attributes 0x21".
        snprintf(line, sizeof line, " attributes 0x%02lX", (unsigned long)(found.dwFileAttributes & shown));
        // A folder's line has no size or CRC; its entries follow with the folder's name and a
        // backslash as their prefix.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines->push_back(prefix + name + line);
            ListEntries(folder + "\\" + name, prefix + name + "\\", shown, lines);
            return;
        }
        // An unreadable file reads as "", so it shows as 0 bytes with the CRC of empty input.
        std::string bytes = ReadText(folder + "\\" + name);
        unsigned long crc = crc32(0L, (const Bytef *)bytes.data(), (uInt)bytes.size());
        lines->push_back(prefix + name + line + " bytes " + std::to_string(bytes.size()) + " crc " +
                         std::to_string(crc));
    });
}

std::vector<std::string> Snapshot(const std::string &folder, DWORD shown)
{
    std::vector<std::string> lines;
    ListEntries(folder, "", shown, &lines);
    // Sorting makes the snapshot independent of the order in which the system lists entries.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string Differences(const std::vector<std::string> &was, const std::vector<std::string> &is)
{
    std::string out;
    // Every "-" line comes before every "+" line; membership is all that is tested, so a line
    // repeated a different number of times on each side is not reported.
    for (const std::string &line : was)
        if (std::find(is.begin(), is.end(), line) == is.end())
            out += "- " + line + "\n";
    for (const std::string &line : is)
        if (std::find(was.begin(), was.end(), line) == was.end())
            out += "+ " + line + "\n";
    return out;
}

void CopyTree(const std::string &from, const std::string &to)
{
    // The result is ignored, so copying into an existing folder merges into it, and CopyFileA's
    // FALSE overwrites files already there.
    CreateDirectoryA(to.c_str(), NULL);
    ForEachEntry(from, [&](const std::string &name, const WIN32_FIND_DATAA &found) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + "\\" + name, to + "\\" + name);
        else
            CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    });
    // CopyFileA carries each file's attributes over; a folder's own attributes are set here, after
    // its contents.
    SetFileAttributesA(to.c_str(), GetFileAttributesA(from.c_str()));
}

HINSTANCE InstallerModule()
{
    // The module is loaded as data on the first call only and kept for the rest of the process;
    // the name is relative, so the current folder matters.
    static HINSTANCE module = LoadLibraryExA("PendrelSetup.exe", NULL, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

HINSTANCE PublisherModule()
{
    static HINSTANCE module = LoadLibraryExA("tests\\PublisherSetup.exe", NULL, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

typedef char *(CDECL *UnixNameProc)(LPCWSTR);

// Wine's own name of a path on the Unix side; empty on Windows.
static std::string UnixName(const std::string &path)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    // The lookup succeeds only under Wine; on Windows the pointer is NULL and "" is returned.
    UnixNameProc unixName = (UnixNameProc)(void (*)(void))GetProcAddress(kernel, "wine_get_unix_file_name");
    WCHAR wide[MAX_PATH];
    if (!unixName || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH))
        return "";
    char *name = unixName(wide);
    std::string result = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Wine runs a Unix program as it runs a Windows one (its arguments split by the Windows
// rules), but does not wait for it: the test waits for what it does.
static bool RunUnix(const std::string &program, const std::string &arguments,
                    const std::function<bool()> &done)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    std::string line = program + " " + arguments;
    // The program is started by its Windows name: "/bin/ln" becomes "Z:\bin\ln".
    std::string image = "Z:" + program;
    std::replace(image.begin(), image.end(), '/', '\\');
    if (!CreateProcessA(image.c_str(), &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return false;
    // Both handles are closed at once because the code never waits on the process itself.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // done is polled every 10 ms up to 500 times, about five seconds, and one last check decides
    // the result.
    for (int wait = 0; wait < 500 && !done(); wait++)
        Sleep(10);
    return done();
}

bool MakeLink(const std::string &link, const std::string &target)
{
    std::string from = UnixName(target), to = UnixName(link);
    if (from.empty() || to.empty())
        return false;
    // The quotes keep paths with spaces as one argument each under the Windows splitting rules;
    // the wait ends when the link shows up.
    return RunUnix("/bin/ln", "-s \"" + from + "\" \"" + to + "\"", [&] { return Exists(link); });
}

void RemoveLink(const std::string &link)
{
    std::string name = UnixName(link);
    // The result is not returned; the caller can check Exists afterwards.
    if (!name.empty())
        RunUnix("/bin/rm", "-f \"" + name + "\"", [&] { return !Exists(link); });
}
