// Starts the installer and works its windows across the process boundary with posted clicks and timed queries.
#include "driver.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// The copy being driven: its process id filters every window search. TakeExitCode zeroes it, so a
// zero hProcess means no copy.
static PROCESS_INFORMATION g_installer;
// RunSecondCopy parks the first copy here while g_installer holds the second; Fail ends both.
static PROCESS_INFORMATION g_firstCopy;    // the copy that runs on while a second one starts
// Set by StartInstaller; Control looks up every control ID inside this dialog.
static HWND g_dialog;

// Only the pointer is stored: the string given to UseInstaller must stay alive until the next
// start.
static const char *g_installerExe = "PendrelSetup.exe";
// Both captions must match exactly in MatchInstallerWindow.
static const char kDialogCaption[] = "Pendrel Installer";
static const char kMessageCaption[] = "Pendrel Install Message";
// How long one sent query may take; the installer is idle whenever we query it.
static const UINT kQueryMs = 10000;

// Before exiting with 1, each copy still held is terminated with code 99 and given up to 5 seconds
// to end, so no installer outlives the driver.
void Fail(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    printf("FAIL: ");
    vprintf(format, args);
    printf("\n");
    va_end(args);
    fflush(stdout);
    // A zero hProcess marks an empty slot, since every slot is zeroed when its copy is taken or
    // launched.
    for (const PROCESS_INFORMATION *copy : { &g_installer, &g_firstCopy }) {
        if (copy->hProcess) {
            TerminateProcess(copy->hProcess, 99);
            WaitForSingleObject(copy->hProcess, 5000);
        }
    }
    ExitProcess(1);
}

void Note(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    printf("\n");
    va_end(args);
    fflush(stdout);
}

// A top-level window of the installer's process with the given caption and dialog class.
struct WindowSearch {
    const char *caption;
    HWND found;
};

// Only visible windows of g_installer's process with the dialog class "#32770" and the exact
// caption match. Returning FALSE stops EnumWindows at the first match, and captions longer than
// the buffer are cut.
static BOOL CALLBACK MatchInstallerWindow(HWND window, LPARAM param)
{
    WindowSearch *search = (WindowSearch *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != g_installer.dwProcessId || !IsWindowVisible(window))
        return TRUE;
    char name[64] = "";
    char caption[128] = "";
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, caption, sizeof caption);
    if (strcmp(name, "#32770") != 0 || strcmp(caption, search->caption) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

static HWND FindInstallerWindow(const char *caption)
{
    WindowSearch search = { caption, NULL };
    EnumWindows(MatchInstallerWindow, (LPARAM)&search);
    return search.found;
}

HWND FindMessageBox()
{
    return FindInstallerWindow(kMessageCaption);
}

void FailIfInstallerGone(const char *what)
{
    // A zero timeout returns at once unless the process has already ended.
    if (WaitForSingleObject(g_installer.hProcess, 0) != WAIT_OBJECT_0)
        return;
    DWORD code = 0;
    GetExitCodeProcess(g_installer.hProcess, &code);
    Fail("installer ended (exit code %lu) while waiting for %s", (unsigned long)code, what);
}

void UseInstaller(const char *exe)
{
    g_installerExe = exe;
}

static void LaunchInstaller(const char *workingFolder)
{
    // The name is resolved against the driver's current folder, never `workingFolder`.
    if (GetFileAttributesA(g_installerExe) == INVALID_FILE_ATTRIBUTES)
        Fail("%s is not in the current folder (run from the build folder)", g_installerExe);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    char commandLine[MAX_PATH];
    // CreateProcessA takes a writable command line, so the name is copied into a local buffer; a
    // name longer than MAX_PATH - 1 is cut.
    snprintf(commandLine, sizeof commandLine, "%s", g_installerExe);
    // This is zeroed first so that a failed start leaves hProcess zero, and Fail does not
    // terminate a stale handle.
    memset(&g_installer, 0, sizeof g_installer);
    // A NULL `workingFolder` makes the child inherit the driver's current folder.
    if (!CreateProcessA(g_installerExe, commandLine, NULL, NULL, FALSE, 0, NULL, workingFolder,
                        &startup, &g_installer))
        Fail("cannot start %s (error %lu)", g_installerExe, (unsigned long)GetLastError());
}

// Any visible top-level window of the installer matches, whatever its class or caption.
static BOOL CALLBACK MatchAnyVisibleWindow(HWND window, LPARAM param)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != g_installer.dwProcessId || !IsWindowVisible(window))
        return TRUE;
    *(HWND *)param = window;
    return FALSE;
}

static DWORD TakeExitCode()
{
    // The code stays 1 when GetExitCodeProcess fails. The handles are then closed and the slot is
    // zeroed, so Fail ignores the ended copy.
    DWORD code = 1;
    GetExitCodeProcess(g_installer.hProcess, &code);
    CloseHandle(g_installer.hProcess);
    CloseHandle(g_installer.hThread);
    memset(&g_installer, 0, sizeof g_installer);
    return code;
}

DWORD RunInstallerWithoutWindow()
{
    LaunchInstaller(NULL);
    DWORD start = GetTickCount();
    // Polls every 20 ms: any visible window fails the run, as does running past START_MS. The
    // unsigned tick difference stays right across a GetTickCount wrap.
    while (WaitForSingleObject(g_installer.hProcess, 20) != WAIT_OBJECT_0) {
        HWND shown = NULL;
        EnumWindows(MatchAnyVisibleWindow, (LPARAM)&shown);
        if (shown) {
            char caption[128] = "";
            GetWindowTextA(shown, caption, sizeof caption);
            Fail("the installer showed a window \"%s\"", caption);
        }
        if (GetTickCount() - start > START_MS)
            Fail("installer still running %d ms after it started", START_MS);
    }
    return TakeExitCode();
}

void StartInstaller(const char *workingFolder)
{
    LaunchInstaller(workingFolder);
    // g_dialog is cleared so that the wait tests only this start's dialog.
    g_dialog = NULL;
    WaitUntil("the wizard dialog", START_MS, [] {
        g_dialog = FindInstallerWindow(kDialogCaption);
        return g_dialog != NULL;
    });
}

DWORD InstallerProcessId()
{
    return g_installer.dwProcessId;
}

HWND WizardDialog()
{
    return g_dialog;
}

HWND Control(int id)
{
    HWND control = GetDlgItem(g_dialog, id);
    if (!control)
        Fail("the wizard has no control %d", id);
    return control;
}

bool IsShown(int id)
{
    return IsWindowVisible(Control(id)) != 0;
}

LRESULT Query(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // SMTO_NORMAL with kQueryMs: a hung or ended installer fails the run instead of blocking the
    // driver. The result comes back through a DWORD_PTR.
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kQueryMs, &result))
        Fail("the installer did not answer message 0x%04X to control %d within %u ms", message,
             GetDlgCtrlID(window), kQueryMs);
    return (LRESULT)result;
}

int CheckState(int id)
{
    return (int)Query(Control(id), BM_GETCHECK, 0, 0);
}

std::string WindowText(HWND window)
{
    int length = (int)Query(window, WM_GETTEXTLENGTH, 0, 0);
    // The buffer has room for the terminating null. WM_GETTEXT returns the characters copied
    // without it, so "C:\a" gives length 4, a 5-byte buffer and copied 4, and resize drops the
    // null. The system copies this text across the process boundary.
    std::string text(length + 1, '\0');
    int copied = (int)Query(window, WM_GETTEXT, length + 1, (LPARAM)&text[0]);
    text.resize(copied < 0 ? 0 : copied);
    return text;
}

void Click(int id)
{
    HWND control = Control(id);
    if (!IsWindowVisible(control))
        Fail("control %d should be clickable but is hidden", id);
    // The click is posted and not awaited; callers wait for its effect, as with WaitForPage or
    // WaitForCheck.
    if (!PostMessageA(control, BM_CLICK, 0, 0))
        Fail("cannot post a click to control %d", id);
}

void SetFolder(const char *folder)
{
    HWND edit = Control(IDC_FOLDER);
    // The text is read back so that a field that rejects or changes it fails here.
    Query(edit, WM_SETTEXT, 0, (LPARAM)folder);
    std::string text = WindowText(edit);
    if (text != folder)
        Fail("folder field reads \"%s\" after setting \"%s\"", text.c_str(), folder);
}

// Picks the list entry by its item data, as the installer reads the language from there.
void SelectLanguage(int value)
{
    HWND list = Control(IDC_LANGUAGE);
    int count = (int)Query(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        if ((int)Query(list, CB_GETITEMDATA, i, 0) != value)
            continue;
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's choice would raise is
        // posted to the dialog by hand; the check after it reads only the list.
        Query(list, CB_SETCURSEL, i, 0);
        PostMessageA(g_dialog, WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE, CBN_SELCHANGE), (LPARAM)list);
        if ((int)Query(list, CB_GETCURSEL, 0, 0) != i)
            Fail("language entry %d did not become selected", i);
        return;
    }
    Fail("no language entry has item data %d (%d entries)", value, count);
}

int VisiblePage()
{
    static const int kPageMarkers[] = { IDC_FOLDER, IDC_DISPLAY_OK, IDC_LICENCE_ENGLISH, IDC_LANGUAGE };
    int page = -1;
    // The marker's index is the page number. If IDC_FOLDER and IDC_LANGUAGE are both visible, the
    // second one found returns -2.
    for (int i = 0; i < 4; ++i) {
        if (!IsShown(kPageMarkers[i]))
            continue;
        if (page != -1)
            return -2;
        page = i;
    }
    return page;
}

void WaitForPage(int page)
{
    char what[32];
    snprintf(what, sizeof what, "page %d", page);
    if (!PollUntil(what, STATE_MS, [page] { return VisiblePage() == page; }))
        Fail("page %d not shown within %d ms; visible page %d (-1 none, -2 several)", page,
             STATE_MS, VisiblePage());
    // The page's controls show before the wizard has set Back and the rest: a message it
    // answers only once the handler that changed the page has returned lets the scenario
    // look at the page as the user gets it (a loaded machine once caught Back in between).
    Query(g_dialog, WM_NULL, 0, 0);
}

void WaitForCheck(int id, int state)
{
    char what[64];
    snprintf(what, sizeof what, "check box %d to read %d", id, state);
    // CheckState is polled every 20 ms until it reads `state` or STATE_MS passes.
    WaitUntil(what, STATE_MS, [id, state] { return CheckState(id) == state; });
}

std::string MessageText(HWND box)
{
    // The text is read from the installer's own English label, so only its custom message dialogs
    // are readable, not system message boxes.
    HWND label = GetDlgItem(box, IDC_MESSAGE_ENGLISH);
    if (!label)
        Fail("message box has no English text control");
    return WindowText(label);
}

static HWND WaitForAnyMessageBox(const char *english, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        // Any box of the installer is taken, whatever it says; `english` only names it in failure
        // messages, and ExpectMessage checks the text afterwards.
        HWND box = FindMessageBox();
        if (box)
            return box;
        FailIfInstallerGone(english);
        if (GetTickCount() - start > ms)
            Fail("no message box \"%s\" within %lu ms", english, (unsigned long)ms);
        Sleep(20);
    }
}

// OK alone for plain messages, Yes and No for the question, Retry and Cancel for a problem.
static void CheckMessageButtons(HWND box, int button)
{
    // Yes or No asks for the question pair, Retry or Cancel for the problem pair, and any other
    // button for OK alone. Each of the five is checked both ways: wanted buttons shown, others
    // absent or hidden.
    bool question = button == IDYES || button == IDNO;
    bool problem = button == IDRETRY || button == IDCANCEL;
    static const int kButtons[] = { IDOK, IDCANCEL, IDRETRY, IDYES, IDNO };
    for (int id : kButtons) {
        bool wanted = question  ? (id == IDYES || id == IDNO)
                      : problem ? (id == IDRETRY || id == IDCANCEL)
                                : id == IDOK;
        HWND control = GetDlgItem(box, id);
        bool shown = control && IsWindowVisible(control);
        if (shown != wanted)
            Fail("message box button %d is %s", id, shown ? "shown" : "hidden");
    }
}

// The text with one '*' in the pattern standing for any run of characters.
static bool MatchesPattern(const std::string &text, const std::string &pattern)
{
    // Only the first '*' is a wildcard, and a later one is compared literally. For "a*b", "ab"
    // matches, while "a" fails the size test, which keeps head and tail from overlapping.
    size_t star = pattern.find('*');
    if (star == std::string::npos)
        return text == pattern;
    std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

HWND ExpectMessage(const char *english, int button, DWORD ms)
{
    HWND box = WaitForAnyMessageBox(english, ms);
    std::string text = MessageText(box);
    if (!MatchesPattern(text, english))
        Fail("message box says \"%s\", expected \"%s\"", text.c_str(), english);
    CheckMessageButtons(box, button);
    return box;
}

static void WaitForBoxToClose(HWND box, const char *how)
{
    DWORD answered = GetTickCount();
    // The deadline counts from the answer. A destroyed box fails IsWindow, and a hidden one counts
    // as closed.
    while (IsWindow(box) && IsWindowVisible(box)) {
        if (GetTickCount() - answered > STATE_MS)
            Fail("message box still open %d ms after %s", STATE_MS, how);
        Sleep(20);
    }
}

void Answer(HWND box, int button)
{
    // The post is not checked; the wait for the box to close is what proves the click took.
    PostMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    char how[32];
    snprintf(how, sizeof how, "clicking its button %d", button);
    WaitForBoxToClose(box, how);
}

void CloseMessage(HWND box)
{
    // This is the same command as the system menu's Close, and it is posted, so closing is
    // confirmed by waiting.
    PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    WaitForBoxToClose(box, "closing it");
}

void AnswerMessage(const char *english, int button, DWORD ms)
{
    Answer(ExpectMessage(english, button, ms), button);
}

void WaitForCleanExit()
{
    DWORD start = GetTickCount();
    // Any message box appearing before the process ends fails the run, as does running past
    // EXIT_MS or ending with a non-zero code.
    while (WaitForSingleObject(g_installer.hProcess, 20) != WAIT_OBJECT_0) {
        HWND box = FindMessageBox();
        if (box)
            Fail("unexpected message box \"%s\" instead of the installer ending",
                 MessageText(box).c_str());
        if (GetTickCount() - start > EXIT_MS)
            Fail("installer still running %d ms after it should have ended", EXIT_MS);
    }
    DWORD code = TakeExitCode();
    if (code != 0)
        Fail("installer exit code %lu, expected 0", (unsigned long)code);
}

DWORD RunSecondCopy(const char *english)
{
    // The first copy is parked so that Fail still ends it. LaunchInstaller then puts the second
    // copy in g_installer, so FindMessageBox sees only the second copy's windows. After
    // TakeExitCode the first copy is restored.
    g_firstCopy = g_installer;
    LaunchInstaller(NULL);
    AnswerMessage(english, IDOK, START_MS);
    if (WaitForSingleObject(g_installer.hProcess, EXIT_MS) != WAIT_OBJECT_0)
        Fail("the second copy still runs %d ms after its message was answered", EXIT_MS);
    DWORD code = TakeExitCode();
    g_installer = g_firstCopy;
    memset(&g_firstCopy, 0, sizeof g_firstCopy);
    return code;
}
