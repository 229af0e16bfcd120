// What users who need more than the default meet: the names a screen reader reads, the
// captions under other colour schemes, and the whole wizard by keys alone.
#include "driver.h"
#include "keyboard.h"
#include "scenarios.h"
#include "resources/resource.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

// ---- Names ---------------------------------------------------------------------------------

struct Name {
    int id;
    const wchar_t *name;
};

// What each owner-drawn control of the wizard shows, and so what it must be named.
static const Name kWizardNames[] = {
    { IDC_FOLDER_LABEL, L"安装路径： (Install Path)" },
    { IDC_BROWSE, L"改变 Browse ...." },
    { IDC_DESKTOP_ICON, L"建立桌面图标？  (Place an icon on Desktop)" },
    { IDC_BACK, L"退一步 Back" },
    { IDC_CANCEL, L"取消 Cancel" },
    { IDC_FAMILY_LABEL, L"《Zelvo》 Zelvo" },
    { IDC_PRODUCT_LABEL, L"文本编辑 Pendrel" },
    { IDC_SETUP_LABEL, L"安装程序" },
    { IDC_DISPLAY_QUESTION, L"以上中文显示正确吗 (Is the Above Chinese Display OK)?" },
    { IDC_SAMPLE_LINE, L"日出江花红胜火" },
    { IDC_DISPLAY_OK, L"正确(OK)" },
    { IDC_DISPLAY_NO, L"不正确(NO)" },
    { IDC_LANGUAGE_LABEL, L"User Interface Language 用户界面语言" },
};

static const wchar_t *const kLanguageNames[] = { L"English 英文", L"Chinese(Simplified)  中文简体",
                                                 L"Chinese(Traditional) 中文繁体" };

// A window text, or a list's item text, as a Unicode caller reads it across processes.
static std::wstring WideText(HWND window, UINT message = WM_GETTEXT, WPARAM item = 0)
{
    wchar_t text[512] = L"";
    DWORD_PTR result = 0;
    WPARAM first = message == WM_GETTEXT ? 512 : item;
    if (!SendMessageTimeoutW(window, message, first, (LPARAM)text, SMTO_NORMAL, 10000, &result))
        Fail("the installer did not give control %d's text", GetDlgCtrlID(window));
    return text;
}

static std::string Printable(const std::wstring &text)
{
    char utf8[1024] = "";
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, NULL, NULL);
    return utf8;
}

static void ExpectName(HWND control, const wchar_t *expected)
{
    std::wstring name = WideText(control);
    if (name != expected)
        Fail("control %d is named \"%s\", but shows \"%s\"", GetDlgCtrlID(control), Printable(name).c_str(),
             Printable(expected).c_str());
}

// Every visible owner-drawn control of the page is named as it is drawn.
static void ExpectPageNamed(int page)
{
    for (const Name &row : kWizardNames) {
        if (IsShown(row.id))
            ExpectName(Control(row.id), row.name);
    }
    ExpectName(Control(IDC_NEXT), page == 3 ? L"同意/安装 Agree/Install" : L"下一步 Next");
}

// A screen reader names a field by what comes just before it.
static void ExpectLabelBefore(int field, int label)
{
    HWND before = GetWindow(Control(field), GW_HWNDPREV);
    if (GetDlgCtrlID(before) != label)
        Fail("control %d comes after %d, not after its label %d", field, GetDlgCtrlID(before), label);
}

// The four pages, the message box and the lists, under the locale the test runs in.
void ScenarioNames()
{
    StartWizard();
    ExpectPageNamed(0);
    ExpectLabelBefore(IDC_FOLDER, IDC_FOLDER_LABEL);
    ExpectLabelBefore(IDC_LANGUAGE, IDC_LANGUAGE_LABEL);
    Click(IDC_NEXT);
    WaitForPage(1);
    ExpectPageNamed(1);

    Click(IDC_NEXT);
    HWND box = ExpectMessage("Please select a choice.", IDOK, STATE_MS);
    ExpectName(GetDlgItem(box, IDC_MESSAGE_CHINESE), L"请您回答提问.");
    ExpectName(GetDlgItem(box, IDC_MESSAGE_ENGLISH), L"Please select a choice.");
    ExpectName(GetDlgItem(box, IDOK), L"确认 OK");
    Answer(box, IDOK);

    Click(IDC_DISPLAY_OK);
    WaitForCheck(IDC_DISPLAY_OK, BST_CHECKED);
    Click(IDC_NEXT);
    WaitForPage(2);
    ExpectPageNamed(2);
    HWND licence = Control(IDC_LICENCE_LIST);
    std::wstring first = WideText(licence, LB_GETTEXT, 0);
    bool chinese = false;
    for (wchar_t c : first)
        chinese = chinese || (c >= 0x4E00 && c <= 0x9FFF);
    if (!chinese)
        Fail("the Chinese licence's first line reads \"%s\"", Printable(first).c_str());

    Click(IDC_NEXT);
    WaitForPage(3);
    ExpectPageNamed(3);
    HWND list = Control(IDC_LANGUAGE);
    int count = (int)Query(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        int value = (int)Query(list, CB_GETITEMDATA, i, 0);
        std::wstring name = WideText(list, CB_GETLBTEXT, i);
        if (value < 0 || value > 2 || name != kLanguageNames[value])
            Fail("language entry %d is named \"%s\"", i, Printable(name).c_str());
    }
    Click(IDCANCEL);
    WaitForCleanExit();
}

// ---- Colour schemes --------------------------------------------------------------------------

struct Scheme {
    const char *name;
    const char *face, *text, *window, *windowText;  // "R G B", as Control Panel writes them
};

static const Scheme kSchemes[] = {
    { "default", nullptr, nullptr, nullptr, nullptr },
    { "high contrast black", "0 0 0", "255 255 255", "0 0 0", "255 255 0" },
    { "light", "255 255 255", "0 0 128", "255 255 240", "0 0 128" },
};

// The scheme's colours in the registry, read by the installer when it starts. The scenario
// runs in a prefix of its own (scripts/with-own-prefix.sh): no other test meets them.
// The registry calls are looked up here, so that the driver imports nothing that would load
// more DLLs into the scenarios that count what is loaded (planted_dll.sh).
typedef LONG(WINAPI *CreateKeyProc)(HKEY, LPCSTR, PHKEY);
typedef LONG(WINAPI *SetValueProc)(HKEY, LPCSTR, DWORD, DWORD, const BYTE *, DWORD);
typedef LONG(WINAPI *CloseKeyProc)(HKEY);

static void UseScheme(const Scheme &scheme)
{
    static const char *const kNames[] = { "ButtonFace", "ButtonText", "Window", "WindowText" };
    if (!scheme.face)
        return;
    HMODULE advapi = LoadLibraryA("advapi32.dll");
    CreateKeyProc createKey = (CreateKeyProc)(void (*)(void))GetProcAddress(advapi, "RegCreateKeyA");
    SetValueProc setValue = (SetValueProc)(void (*)(void))GetProcAddress(advapi, "RegSetValueExA");
    CloseKeyProc closeKey = (CloseKeyProc)(void (*)(void))GetProcAddress(advapi, "RegCloseKey");
    HKEY key;
    if (!createKey || !setValue || !closeKey ||
        createKey(HKEY_CURRENT_USER, "Control Panel\\Colors", &key) != ERROR_SUCCESS)
        Fail("cannot open the colour scheme");
    const char *values[] = { scheme.face, scheme.text, scheme.window, scheme.windowText };
    for (size_t i = 0; i < 4; i++)
        setValue(key, kNames[i], 0, REG_SZ, (const BYTE *)values[i], (DWORD)strlen(values[i]) + 1);
    closeKey(key);
}

static COLORREF Parse(const char *rgb, COLORREF fallback)
{
    int r, g, b;
    return rgb && sscanf(rgb, "%d %d %d", &r, &g, &b) == 3 ? RGB(r, g, b) : fallback;
}

// A caption's pixels: those inside the control (frames and check boxes left out) that are
// not its background.
static int InkPixels(HWND control, COLORREF background, int skipLeft)
{
    RECT r;
    GetWindowRect(control, &r);
    InflateRect(&r, -4, -4);
    r.left += skipLeft;
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return 0;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    int ink = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            ink += GetPixel(memory, x, y) != background;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    // Most of a control is its background: otherwise the scheme did not take.
    if (ink * 10 > width * height * 6)
        Fail("control %d is not on the scheme's background colour", GetDlgCtrlID(control));
    return ink;
}

struct Caption {
    std::string what;
    int ink;
};

// Wine shows a repaint on the screen up to 50 ms late.
static void LetItPaint()
{
    Sleep(400);
}

// One walk through the pages and a message box, counting each caption's pixels. The default
// scheme comes first, before any other is written.
static std::vector<Caption> CaptionsUnder(const Scheme &scheme)
{
    UseScheme(scheme);
    COLORREF face = Parse(scheme.face, GetSysColor(COLOR_BTNFACE));
    COLORREF window = Parse(scheme.window, GetSysColor(COLOR_WINDOW));
    std::vector<Caption> captions;
    auto count = [&](const std::string &what, HWND control, COLORREF background, int skipLeft) {
        captions.push_back({ what, InkPixels(control, background, skipLeft) });
    };
    StartInstaller();
    WaitForPage(0);
    LetItPaint();
    for (int id : { IDC_FOLDER_LABEL, IDC_BROWSE, IDC_NEXT, IDC_CANCEL, IDC_FAMILY_LABEL, IDC_PRODUCT_LABEL,
                    IDC_SETUP_LABEL })
        count("control " + std::to_string(id), Control(id), face, 0);
    count("the desktop-icon box", Control(IDC_DESKTOP_ICON), face, 28);
    Click(IDC_NEXT);
    WaitForPage(1);
    Click(IDC_NEXT);
    HWND box = ExpectMessage("Please select a choice.", IDOK, STATE_MS);
    LetItPaint();
    count("the message box's Chinese line", GetDlgItem(box, IDC_MESSAGE_CHINESE), face, 0);
    count("the message box's OK", GetDlgItem(box, IDOK), face, 0);
    Answer(box, IDOK);
    LetItPaint();
    count("the display question", Control(IDC_DISPLAY_QUESTION), face, 0);
    count("the sample line", Control(IDC_SAMPLE_LINE), face, 0);
    count("the OK answer", Control(IDC_DISPLAY_OK), face, 28);
    Click(IDC_DISPLAY_OK);
    WaitForCheck(IDC_DISPLAY_OK, BST_CHECKED);
    Click(IDC_NEXT);
    WaitForPage(2);
    Click(IDC_LICENCE_ENGLISH);
    WaitForCheck(IDC_LICENCE_ENGLISH, BST_UNCHECKED);
    LetItPaint();
    count("the Chinese licence", Control(IDC_LICENCE_LIST), window, 0);
    Click(IDC_NEXT);
    WaitForPage(3);
    LetItPaint();
    count("the language label", Control(IDC_LANGUAGE_LABEL), face, 0);
    count("Agree/Install", Control(IDC_NEXT), face, 0);
    Click(IDCANCEL);
    WaitForCleanExit();
    return captions;
}

// Every caption shows under a dark and a light scheme about as much as under the default
// one: the glyphs and the text in the scheme's text colours, not in a fixed black.
void ScenarioHighContrast()
{
    std::vector<Caption> plain = CaptionsUnder(kSchemes[0]);
    for (size_t s = 1; s < sizeof kSchemes / sizeof kSchemes[0]; s++) {
        std::vector<Caption> other = CaptionsUnder(kSchemes[s]);
        for (size_t i = 0; i < plain.size(); i++) {
            const char *what = plain[i].what.c_str();
            Note("%s, %s: %d pixels (%d by default)", kSchemes[s].name, what, other[i].ink, plain[i].ink);
            // The sample line shows only where a GB2312 font is installed.
            if (plain[i].ink == 0 && plain[i].what != "the sample line")
                Fail("%s shows nothing even by default", what);
            if (other[i].ink * 10 < plain[i].ink * 8)
                Fail("under the %s scheme %s shows %d pixels, against %d by default", kSchemes[s].name, what,
                     other[i].ink, plain[i].ink);
        }
    }
}

// ---- Keys ------------------------------------------------------------------------------------

// A key as the keyboard gives it: through the system's input, so that the state of Shift is
// what the dialog manager sees.
static void Type(WORD key, bool shift = false)
{
    INPUT input[4] = {};
    int n = 0;
    auto add = [&](WORD vk, bool up) {
        input[n].type = INPUT_KEYBOARD;
        input[n].ki.wVk = vk;
        input[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        n++;
    };
    if (shift)
        add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift)
        add(VK_SHIFT, true);
    if (SendInput(n, input, sizeof input[0]) != (UINT)n)
        Fail("cannot type key %u", (unsigned)key);
}

static void WaitForFocus(int id)
{
    HWND control = Control(id);
    std::string what = "the focus on control " + std::to_string(id);
    WaitUntil(what.c_str(), STATE_MS, [&] {
        HWND focus = FocusOfThread(WizardDialog());
        return focus == control || (focus && GetParent(focus) == control);
    });
}

// Tab (or Shift+Tab) until the control has the focus, in at most `presses` keys.
static void TabTo(int id, int presses, bool back = false)
{
    for (int i = 0; i < presses; i++) {
        HWND focus = FocusOfThread(WizardDialog());
        if (focus == Control(id))
            return;
        Type(VK_TAB, back);
        Sleep(100);
    }
    WaitForFocus(id);
}

// Esc is Cancel; then the whole wizard by keys: Tab and Shift+Tab, Space on check boxes,
// Enter on the default button, the arrows in the language list, Enter on the message.
void ScenarioKeyboard()
{
    std::string folder = FreshFolder("keyboard");
    StartWizard();
    WaitForFocus(IDC_FOLDER);
    Type(VK_ESCAPE);
    WaitForCleanExit();

    StartWizard();
    WaitForFocus(IDC_FOLDER);
    SetFolder(folder.c_str());
    TabTo(IDC_BROWSE, 1);
    TabTo(IDC_DESKTOP_ICON, 1);
    Type(VK_SPACE);
    WaitForCheck(IDC_DESKTOP_ICON, BST_UNCHECKED);
    TabTo(IDC_BROWSE, 1, true);
    TabTo(IDC_NEXT, 4);
    Type(VK_RETURN);
    WaitForPage(1);

    TabTo(IDC_DISPLAY_OK, 6);
    Type(VK_SPACE);
    WaitForCheck(IDC_DISPLAY_OK, BST_CHECKED);
    Type(VK_RETURN);
    WaitForPage(2);
    TabTo(IDC_NEXT, 8);
    Type(VK_RETURN);
    WaitForPage(3);

    TabTo(IDC_LANGUAGE, 8);
    int before = (int)Query(Control(IDC_LANGUAGE), CB_GETCURSEL, 0, 0);
    Type(VK_DOWN);
    WaitUntil("another language chosen by the arrow key", STATE_MS,
              [&] { return (int)Query(Control(IDC_LANGUAGE), CB_GETCURSEL, 0, 0) != before; });
    TabTo(IDC_NEXT, 8);
    Type(VK_RETURN);
    HWND box = ExpectMessage(kMsgSuccess.english, IDOK, INSTALL_MS);
    (void)box;
    Type(VK_RETURN);
    WaitForCleanExit();
    CheckInstalled(folder, '0', UI_SIMPLIFIED, true);
}
