// A failed install leaves the earlier installation as it was: what the checks find stops it
// before any change, a failure part-way puts everything back, what an install cut off at any
// moment leaves is settled by the next one, and nothing planted in the folder leads it out.
#include "install_fixture.h"
#include "import_hook.h"
#include "install/catalogue.h"
#include "install/set_aside.h"
#include "cut_child.h"
#include "msgbox/message_box.h"
#include <sddl.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {

// An earlier installation as a user leaves it: one file changed, one without its
// protection, one lost, dictionaries and a file of the user's own.
struct FailedInstallTest : RunInstallTest {
    std::vector<std::string> before;
    void SetUp() override
    {
        RunInstallTest::SetUp();
        ASSERT_EQ(1, RunInstall());
        UseAsAUserWould();
    }
    void UseAsAUserWould()
    {
        WriteText(Path("appcfg.ini"), "[Config]\r\nUseBmpFont=1\r\n; changed by the user\r\n", RO_HIDDEN);
        SetFileAttributesA(Path("layout3.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesA(Path("readings2.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(Path("readings2.bin").c_str());
        WriteText(Path("learned.dic"), "words the user taught", RO_HIDDEN);
        WriteText(Path("learned.dic0101"), "more words");
        WriteText(Path("tuned.dic1111"), "tuning", FILE_ATTRIBUTE_HIDDEN);
        WriteText(Path("my notes.txt"), "not the installer's");
        WriteText(wizard + "\\CtlSet2.bin", "new control set");
        before = Snapshot(folder);
        g_positions.clear();
        g_shownMessages.clear();
        // Yes to the old word base, so that every entry is written; Cancel to any problem.
        g_messageReply = [](const ShownMessage &message) {
            return message.style == BIMB_RETRYCANCEL ? IDCANCEL : IDYES;
        };
    }
    HANDLE HoldOpen(const char *name)
    {
        return CreateFileA(Path(name).c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    }
};

// Changes to one file name refused, as for a file the user may not replace or one that
// another program holds: its moves (the NT line's move, which the engine looks up at run
// time) and its deletion. Every other change is made.
const char *g_refusedName;
void *g_realMoveFile, *g_realDeleteFile;

bool Refused(LPCSTR path)
{
    size_t length = strlen(path), name = strlen(g_refusedName);
    if (length > name && path[length - name - 1] == '\\' && _stricmp(path + length - name, g_refusedName) == 0) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return true;
    }
    return false;
}

BOOL WINAPI RefusingMoveFile(LPCSTR from, LPCSTR to, DWORD flags)
{
    return !Refused(from) && ((BOOL(WINAPI *)(LPCSTR, LPCSTR, DWORD))g_realMoveFile)(from, to, flags);
}

BOOL WINAPI RefusingDeleteFile(LPCSTR path)
{
    return !Refused(path) && ((BOOL(WINAPI *)(LPCSTR))g_realDeleteFile)(path);
}

void RefuseChanges(const char *name)
{
    g_refusedName = name;
    g_realMoveFile = HookLookup("MoveFileExA", (void *)RefusingMoveFile);
    g_realDeleteFile = HookImport("kernel32.dll", "DeleteFileA", (void *)RefusingDeleteFile);
    ASSERT_TRUE(g_realMoveFile && g_realDeleteFile) << "the engine no longer moves or deletes through these calls";
}

void AllowChanges()
{
    RestoreLookup("MoveFileExA");
    if (g_realDeleteFile)
        RestoreImport((void *)RefusingDeleteFile, g_realDeleteFile);
    g_realMoveFile = g_realDeleteFile = NULL;
}

TEST_F(FailedInstallTest, ChecksStopTheInstallBeforeAnyChange)
{
    enum Obstacle { HELD_OPEN, FOLDER };
    struct { const char *name; Obstacle obstacle; } cases[] = {
        { "Pendrel.exe", HELD_OPEN },       // the program running
        { "learned.dic0101", HELD_OPEN },   // a dictionary the clean-up deletes
        { "readings2.bin", FOLDER },        // where a required file goes
    };
    for (const auto &c : cases) {
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.obstacle == FOLDER)
            ASSERT_TRUE(CreateDirectoryA(Path(c.name).c_str(), NULL)) << c.name;
        else
            ASSERT_NE(INVALID_HANDLE_VALUE, held = HoldOpen(c.name)) << c.name;
        g_shownMessages.clear();
        g_positions.clear();
        Install(0);
        if (c.obstacle == FOLDER)
            RemoveDirectoryA(Path(c.name).c_str());
        else
            CloseHandle(held);
        ASSERT_EQ(2u, g_shownMessages.size()) << c.name << ": the old-word-base question, then the problem";
        const ShownMessage &problem = g_shownMessages[1];
        EXPECT_EQ(BIMB_RETRYCANCEL, problem.style) << c.name;
        EXPECT_NE(std::string::npos, problem.chinese.find(c.name)) << problem.chinese;
        EXPECT_NE(std::string::npos, problem.english.find(c.name)) << problem.english;
        EXPECT_EQ(std::vector<int>{ 10 }, g_positions) << c.name;
        EXPECT_EQ("", Differences(before, Snapshot(folder))) << c.name;
        EXPECT_FALSE(Exists(windows + "\\CtlSet2.bin")) << c.name;
    }
}

TEST_F(FailedInstallTest, RetryAfterTheProgramIsClosedInstalls)
{
    HANDLE held = HoldOpen("Pendrel.exe");
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    int problems = 0;
    g_messageReply = [&](const ShownMessage &message) {
        if (message.style != BIMB_RETRYCANCEL)
            return IDYES;
        if (++problems == 2)
            CloseHandle(held);      // a first Retry while the program still runs asks again
        return IDRETRY;
    };
    Install(1);
    EXPECT_EQ(2, problems);
    EXPECT_EQ(1556480, FileSize(Path("Pendrel.exe")));
    for (const std::string &entry : Snapshot(folder)) {
        std::string name = entry.substr(0, entry.find(" attributes "));
        bool known = name == "my notes.txt";
        for (const CatalogueEntry &file : g_catalogue)
            known = known || name == file.fileName;
        EXPECT_TRUE(known) << name << " left in the folder";
    }
}

TEST_F(FailedInstallTest, FailuresPartWayPutEverythingBack)
{
    // The faults come after the checks: as the install makes the file named `after`.
    enum Fault { HELD_OPEN, FOLDER, MOVE_REFUSED };
    struct { const char *what; Fault fault; const char *name; const char *after; } cases[] = {
        { "a program takes a file", HELD_OPEN, "strokes.bin", "glyphs16.bin" },
        { "a folder is made where a file goes", FOLDER, "readings2.bin", "glyphs16.bin" },
        { "a file the user may not replace", MOVE_REFUSED, "wordbase.igb", nullptr },
        { "the last entry fails", HELD_OPEN, "Pendrel.exe", "wordindex.idx" },
        { "the clean-up fails", MOVE_REFUSED, "learned.dic0101", nullptr },
    };
    for (const auto &c : cases) {
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.after) {
            ASSERT_TRUE(BeforeMaking(c.after, [&] {
                if (c.fault == FOLDER)
                    CreateDirectoryA(Path(c.name).c_str(), NULL);
                else
                    held = HoldOpen(c.name);
            }));
        }
        if (c.fault == MOVE_REFUSED)
            RefuseChanges(c.name);
        g_shownMessages.clear();
        Install(0);
        StopWatching();
        AllowChanges();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        if (c.fault == FOLDER)
            RemoveDirectoryA(Path(c.name).c_str());
        EXPECT_EQ(1u, g_shownMessages.size()) << c.what << ": no problem was foreseen";
        EXPECT_EQ("", Differences(before, Snapshot(folder))) << c.what;
        EXPECT_FALSE(Exists(windows + "\\CtlSet2.bin")) << c.what;
    }
}

// The reinstall in a child process, cut off before its k-th change to the disk, for every
// k from its first change to its last: whatever the next run finds, it must leave exactly
// the earlier installation or exactly the finished one. The Windows folder's control-set
// file is always one whole copy. The child carries a tiny payload (the order of the changes
// is what matters), and two children run at a time, each over a copy of its own.
// PENDREL_CUT_STRIDE=n tries every n-th change only (the emulated guest, where a process
// starts several times slower).
struct CutTest : FailedInstallTest {
    std::string pristine;
    void SetUp() override
    {
        RunInstallTest::SetUp();
        ASSERT_LT(FinishChild(StartChild(folder, windows, 0)), (DWORD)CUT_EXIT) << "the earlier installation";
        UseAsAUserWould();
        WriteText(windows + "\\CtlSet2.bin", "old control set");
        pristine = root + "\\earlier";
        CopyTree(folder, pristine);
        g_displayOk = CUT_DISPLAY_OK;
        g_interfaceLanguage = CUT_LANGUAGE;
    }
    void TearDown() override
    {
        RestoreLookup("MoveFileExA");
        FailedInstallTest::TearDown();
    }
    bool oldLine = false;   // the children and the settling run take the non-NT line's course
    HANDLE StartChild(const std::string &into, const std::string &windowsFolder, int cutAt)
    {
        char self[MAX_PATH];
        GetModuleFileNameA(NULL, self, MAX_PATH);
        std::string program = std::string(self, strrchr(self, '\\') + 1) + "cut_child.exe";
        std::string line = "cut_child \"" + into + "\" \"" + wizard + "\" \"" + windowsFolder + "\" " +
                           std::to_string(cutAt) + (oldLine ? " 9x" : "");
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process;
        if (!CreateProcessA(program.c_str(), &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
            return NULL;
        CloseHandle(process.hThread);
        return process.hProcess;
    }
    // The child's exit code: the number of changes it made, or how it ended.
    DWORD FinishChild(HANDLE child)
    {
        DWORD code = USAGE_EXIT;
        if (!child)
            return code;
        WaitForSingleObject(child, INFINITE);
        GetExitCodeProcess(child, &code);
        CloseHandle(child);
        return code;
    }
    void StartAgain(const std::string &into, const std::string &windowsFolder)
    {
        RemoveTree(into);
        CopyTree(pristine, into);
        RemoveTree(windowsFolder);
        CreateDirectoryA(windowsFolder.c_str(), NULL);
        WriteText(windowsFolder + "\\CtlSet2.bin", "old control set");
    }
    // The control-set file after a cut: one whole copy. On the non-NT line, which has no
    // replacing move, it may stand aside for a moment, whole, until the next install puts it
    // back.
    bool OneWholeControlSet(const std::string &windowsFolder)
    {
        std::string control = ReadText(windowsFolder + "\\CtlSet2.bin");
        if (oldLine && !Exists(windowsFolder + "\\CtlSet2.bin"))
            control = ReadText(windowsFolder + "\\CtlSet2.bin.old");
        return control == "old control set" || control == "new control set";
    }
    void CutEvery(int stride);
    std::string Journal() { return folder + "\\~pdsetup\\putback.lst"; }
};

// Where one child runs: its own install folder and Windows folder, the change it is cut at.
struct Lane {
    std::string folder, windows;
    HANDLE child;
    int cutAt;
};

// Cuts the reinstall before every stride-th change (PENDREL_CUT_STRIDE times as far apart
// where that is set) and settles each cut as the next run would.
void CutTest::CutEvery(int stride)
{
    if (oldLine)
        UseOldLine();
    DWORD changes = FinishChild(StartChild(folder, windows, 0));
    ASSERT_LT(changes, (DWORD)CUT_EXIT) << "the whole reinstall in the child";
    ASSERT_GT(changes, (DWORD)CATALOGUE_ENTRIES);
    std::vector<std::string> finished = Snapshot(folder);
    ASSERT_NE("", Differences(before, finished));
    SetFileAttributesA(Path("appcfg.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(std::string::npos, ReadText(Path("appcfg.ini")).find("ForceLanguage=2")) << "the settings stand";
    ASSERT_EQ("new control set", ReadText(windows + "\\CtlSet2.bin"));

    Lane lanes[2] = { { root + "\\lane0", root + "\\windows0", NULL, 0 },
                      { root + "\\lane1", root + "\\windows1", NULL, 0 } };
    const char *strideText = getenv("PENDREL_CUT_STRIDE");
    stride *= strideText && atoi(strideText) > 0 ? atoi(strideText) : 1;
    int next = 1, earlier = 0, whole = 0;
    for (Lane &lane : lanes)
        StartAgain(lane.folder, lane.windows);
    for (bool running = true; running;) {
        running = false;
        for (Lane &lane : lanes) {
            if (lane.child) {
                ASSERT_EQ((DWORD)CUT_EXIT, FinishChild(lane.child)) << "cut before change " << lane.cutAt;
                lane.child = NULL;
                UseInstallFolder(lane.folder);
                InstallProblem problem;
                ASSERT_EQ(1, SettleLeftovers(&problem)) << "cut before change " << lane.cutAt << ": " << problem.name;
                std::vector<std::string> now = Snapshot(lane.folder);
                EXPECT_TRUE(OneWholeControlSet(lane.windows)) << "cut before change " << lane.cutAt;
                if (now == before) {
                    earlier++;
                } else {
                    ASSERT_EQ("", Differences(finished, now))
                        << "cut before change " << lane.cutAt << " left neither installation; against the earlier one:\n"
                        << Differences(before, now);
                    whole++;
                    StartAgain(lane.folder, lane.windows);
                }
            }
            if (next <= (int)changes) {
                lane.cutAt = next;
                lane.child = StartChild(lane.folder, lane.windows, next);
                next += stride;
            }
            running = running || lane.child;
        }
    }
    UseInstallFolder(folder);
    printf("%s: %lu changes, every %d tried: %d settled to the earlier installation, %d to the finished one\n",
           oldLine ? "non-NT line" : "NT line", (unsigned long)changes, stride, earlier, whole);
    EXPECT_GT(earlier, 0);
    EXPECT_GT(whole, 0);
}

TEST_F(CutTest, CutAtEveryChangeLeavesOneWholeInstallation)
{
    CutEvery(1);
}

// The non-NT line moves and replaces without MoveFileExA: every seventh change, so that each
// stretch of the sequence is cut somewhere.
TEST_F(CutTest, CutOnTheOldLineLeavesOneWholeInstallation)
{
    oldLine = true;
    CutEvery(7);
}

// A scanner or an indexer holds the journal while the next run starts: the journal is named,
// nothing changes, and once it lets go the earlier installation comes back.
TEST_F(CutTest, HeldJournalIsNamedAndNothingChanges)
{
    ASSERT_EQ((DWORD)CUT_EXIT, FinishChild(StartChild(folder, windows, 60))) << "cut while files are set aside";
    std::vector<std::string> cut = Snapshot(folder);
    ASSERT_NE(before, cut);
    HANDLE held = CreateFileA(Journal().c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    Install(0);
    CloseHandle(held);
    ASSERT_EQ(1u, g_shownMessages.size());
    EXPECT_EQ(BIMB_RETRYCANCEL, g_shownMessages[0].style);
    EXPECT_NE(std::string::npos, g_shownMessages[0].english.find(Journal())) << g_shownMessages[0].english;
    EXPECT_NE(std::string::npos, g_shownMessages[0].chinese.find(Journal())) << g_shownMessages[0].chinese;
    EXPECT_EQ("", Differences(cut, Snapshot(folder)));

    InstallProblem problem;
    ASSERT_EQ(1, SettleLeftovers(&problem)) << problem.name;
    EXPECT_EQ("", Differences(before, Snapshot(folder)));
}

// The journal cannot be marked at the commit (a scanner holds it): the user is asked, and
// giving up puts the earlier installation back, so that no later run replays a journal
// over newer files. Retry once it is free finishes the install.
TEST_F(CutTest, JournalHeldAtTheCommit)
{
    for (int answer : { IDCANCEL, IDRETRY }) {
        g_shownMessages.clear();
        g_messageReply = [&](const ShownMessage &message) {
            if (message.style != BIMB_RETRYCANCEL)
                return IDYES;
            AllowChanges();
            return answer;
        };
        RefuseChanges("putback.lst");
        Install(answer == IDRETRY);
        AllowChanges();
        ASSERT_EQ(2u, g_shownMessages.size()) << "the old word base, then the journal";
        EXPECT_NE(std::string::npos, g_shownMessages[1].english.find("putback.lst")) << g_shownMessages[1].english;
        std::vector<std::string> after = Snapshot(folder);
        if (answer == IDCANCEL)
            EXPECT_EQ("", Differences(before, after));
        else
            EXPECT_FALSE(Exists(folder + "\\~pdsetup"));
        InstallProblem problem;
        EXPECT_EQ(1, SettleLeftovers(&problem));
        EXPECT_EQ("", Differences(after, Snapshot(folder))) << "a later run changes nothing";
    }
}

// Links an ordinary user plants in the install folder: the set-aside folder's place leading
// to a folder elsewhere, with and without a journal there, and an installed file leading to
// a file elsewhere. The install is refused with the link named, and nothing elsewhere
// changes.
TEST_F(CutTest, PlantedLinksReachNothingOutside)
{
    std::string outside = root + "\\outside";
    CreateDirectoryA(outside.c_str(), NULL);
    WriteText(outside + "\\000.old", "someone else's", FILE_ATTRIBUTE_READONLY);
    WriteText(outside + "\\secret.txt", "not the installer's", FILE_ATTRIBUTE_READONLY);
    struct { const char *what, *link, *target, *journal; } cases[] = {
        { "set-aside folder, no journal", "~pdsetup", "", nullptr },
        { "set-aside folder with a journal", "~pdsetup", "", "old hints.txt\r\nnew Pendrel.exe\r\n" },
        { "an installed file", "hints.txt", "\\secret.txt", nullptr },
    };
    for (const auto &c : cases) {
        if (c.journal)
            WriteText(outside + "\\putback.lst", c.journal);
        std::vector<std::string> elsewhere = Snapshot(outside);
        SetFileAttributesA(Path(c.link).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(Path(c.link).c_str());
        ASSERT_TRUE(MakeLink(Path(c.link), outside + c.target)) << c.what;
        std::vector<std::string> planted = Snapshot(folder);
        g_shownMessages.clear();
        Install(0);
        EXPECT_EQ("", Differences(elsewhere, Snapshot(outside))) << c.what;
        EXPECT_EQ("", Differences(planted, Snapshot(folder))) << c.what;
        ASSERT_FALSE(g_shownMessages.empty()) << c.what;
        const ShownMessage &refusal = g_shownMessages.back();
        EXPECT_EQ(BIMB_RETRYCANCEL, refusal.style) << c.what;
        EXPECT_NE(std::string::npos, refusal.english.find(std::string(c.link) + " in the install folder is a link"))
            << c.what << ": " << refusal.english;
        RemoveLink(Path(c.link));
        DeleteFileA((outside + "\\putback.lst").c_str());
    }
}

// Run as an administrator (as Wine runs every program), the install makes the set-aside
// folder with rules of its own, not the install folder's, that let only the system and the
// administrators in. Wine makes the folder but keeps its own default rules, so what is
// checked is what the install asks the system for.
void *g_realCreateDirectory;
std::string g_asked;

BOOL WINAPI RecordingCreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security)
{
    LPSTR rules = NULL;
    if (strstr(path, "~pdsetup") && security &&
        ConvertSecurityDescriptorToStringSecurityDescriptorA(security->lpSecurityDescriptor, 1,
                                                             DACL_SECURITY_INFORMATION, &rules, NULL)) {
        g_asked = rules;
        LocalFree(rules);
    }
    return ((BOOL(WINAPI *)(LPCSTR, LPSECURITY_ATTRIBUTES))g_realCreateDirectory)(path, security);
}

TEST_F(FailedInstallTest, SetAsideFolderIsForAdministratorsOnly)
{
    g_asked.clear();
    g_realCreateDirectory = HookImport("kernel32.dll", "CreateDirectoryA", (void *)RecordingCreateDirectory);
    ASSERT_NE(nullptr, g_realCreateDirectory);
    Install(1);
    RestoreImport((void *)RecordingCreateDirectory, g_realCreateDirectory);
    EXPECT_EQ("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", g_asked);
}

} // namespace
