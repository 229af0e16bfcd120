// Window texts for screen readers, from the same tables the captions are drawn from.
#include "control_names.h"
#include "owner_draw.h"
#include "../base/state.h"
#include "../base/system_dlls.h"

enum { NAME_CHARS = 300 };

typedef BOOL(WINAPI *SetTextProc)(HWND, LPCWSTR);
typedef LRESULT(WINAPI *SendProc)(HWND, UINT, WPARAM, LPARAM);

// The wide calls of user32, looked up: the non-NT line exports them as stubs at best.
static FARPROC UserCall(const char *name)
{
    HMODULE user = GetModuleHandleA("user32.dll");
    return user ? GetProcAddress(user, name) : NULL;
}

void EnglishPart(const char *gbk, char *buffer, int size)
{
    int n = 0;
    for (const char *p = gbk; *p && n < size - 1; p++) {
        if (*p & 0x80) {
            if (p[1])
                p++;
            continue;
        }
        if (*p == ' ' && (n == 0 || buffer[n - 1] == ' '))
            continue;
        buffer[n++] = *p;
    }
    while (n > 0 && buffer[n - 1] == ' ')
        n--;
    buffer[n] = '\0';
}

// The text as the NT line holds it; 0 where code page 936 cannot convert it.
static int WideName(const char *gbk, WCHAR *wide)
{
    return IsValidCodePage(936) && MultiByteToWideChar(936, 0, gbk, -1, wide, NAME_CHARS) > 0;
}

// What the non-NT line holds: the GBK bytes where they are the system's own code page.
static const char *NarrowName(const char *gbk, char *english)
{
    if (GetACP() == 936)
        return gbk;
    EnglishPart(gbk, english, NAME_CHARS);
    return english;
}

void NameControl(HWND control, const char *gbk)
{
    WCHAR wide[NAME_CHARS];
    char english[NAME_CHARS];
    SetTextProc setText = g_ntPlatform ? (SetTextProc)(void (*)(void))UserCall("SetWindowTextW") : NULL;
    if (setText && WideName(gbk, wide)) {
        setText(control, wide);
        return;
    }
    if (g_ntPlatform)
        EnglishPart(gbk, english, NAME_CHARS);
    SetWindowTextA(control, g_ntPlatform ? english : NarrowName(gbk, english));
}

LRESULT AddNamedItem(HWND list, int isCombo, int at, const char *gbk, LPARAM data)
{
    WCHAR wide[NAME_CHARS];
    char english[NAME_CHARS];
    UINT add = isCombo ? (at < 0 ? CB_ADDSTRING : CB_INSERTSTRING) : (at < 0 ? LB_ADDSTRING : LB_INSERTSTRING);
    WPARAM where = at < 0 ? 0 : (WPARAM)at;
    SendProc sendWide = g_ntPlatform ? (SendProc)(void (*)(void))UserCall("SendMessageW") : NULL;
    LRESULT index;
    if (sendWide && WideName(gbk, wide)) {
        index = sendWide(list, add, where, (LPARAM)wide);
    } else {
        if (g_ntPlatform)
            EnglishPart(gbk, english, NAME_CHARS);
        index = SendMessageA(list, add, where, (LPARAM)(g_ntPlatform ? english : NarrowName(gbk, english)));
    }
    if (index >= 0)
        SendMessageA(list, isCombo ? CB_SETITEMDATA : LB_SETITEMDATA, (WPARAM)index, data);
    return index;
}

void NameOwnerControls(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const char *caption = TableCaption(child);
        if (caption && *caption)
            NameControl(child, caption);
    }
}
