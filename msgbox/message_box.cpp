// The bilingual message box: the Chinese text drawn from the glyph atlas above the
// English one, with OK, Yes/No, Retry/Cancel or OK/Cancel, sized to its texts.
#include "message_box.h"
#include "message_layout.h"
#include "../base/state.h"
#include "../render/control_names.h"
#include "../render/mixed_text.h"
#include "../render/owner_draw.h"
#include "../resources/resource.h"

// One box at a time: the modal loop guarantees it on the single thread. The Chinese line is
// drawn from here, never from its label's window text, which holds it for screen readers.
static int g_messageStyle;
// The Chinese text that WM_DRAWITEM paints into its label. BiMessageBox sets it before the dialog
// opens and turns a null text into an empty string.
static const char *g_chineseText;
// The English text, cut to at most 127 characters plus its NUL. An empty first byte hides the
// English label instead of sizing it.
static char g_englishText[128];

static void PlaceButton(HWND dialog, int id, POINT at, int width, int height)
{
    HWND button = GetDlgItem(dialog, id);
    ShowWindow(button, SW_SHOW);
    MoveWindow(button, at.x, at.y, width, height, TRUE);
}

static INT_PTR OnInitDialog(HWND dialog, const char *chinese)
{
    HDC hdc = GetDC(dialog);
    // Yes/No gives IDYES and IDNO, and Retry/Cancel gives IDRETRY and IDCANCEL. Any other style
    // gives IDOK, with IDCANCEL as the second button, which is placed only when the layout asks
    // for a pair.
    int first = g_messageStyle == BIMB_YESNO ? IDYES : g_messageStyle == BIMB_RETRYCANCEL ? IDRETRY : IDOK;
    int second = g_messageStyle == BIMB_YESNO ? IDNO : IDCANCEL;

    MessageMetrics m = {};
    m.chinese = MeasureMixedText(hdc, chinese);
    // A failed measurement counts as zero size, so the layout leaves no room for English.
    if (g_englishText[0] && !GetTextExtentPointA(hdc, g_englishText, lstrlenA(g_englishText), &m.english))
        m.english.cx = m.english.cy = 0;
    ReleaseDC(dialog, hdc);

    // This 82 by 12 size is used only when the dialog has no first button. A client rectangle
    // starts at 0,0, so right and bottom are the size.
    RECT button = { 0, 0, 82, 12 };
    if (GetDlgItem(dialog, first))
        GetClientRect(GetDlgItem(dialog, first), &button);
    m.buttonWidth = button.right - button.left;
    m.buttonHeight = button.bottom - button.top;
    m.chineseBytes = lstrlenA(chinese);
    m.style = g_messageStyle;
    m.frameWidth = GetSystemMetrics(SM_CXDLGFRAME);
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);

    MessageLayout layout;
    LayoutMessageBox(&m, &layout);
    // SetWindowPos takes width and height here, so the layout's right and bottom hold a size, not
    // a corner.
    SetWindowPos(dialog, NULL, layout.window.left, layout.window.top, layout.window.right,
                 layout.window.bottom, SWP_NOZORDER);
    RECT client;
    // The client area is read after the resize, so the labels span the new width.
    GetClientRect(dialog, &client);

    PlaceButton(dialog, first, layout.first, m.buttonWidth, m.buttonHeight);
    if (layout.pair)
        PlaceButton(dialog, second, layout.second, m.buttonWidth, m.buttonHeight);

    // The Chinese label starts two thirds of a line down and is three lines tall, and the English
    // one follows 5 pixels lower. For example, with hc = 18 the label gets top 12 and height 54,
    // and the English label starts at 71.
    int hc = m.chinese.cy;
    HWND label = GetDlgItem(dialog, IDC_MESSAGE_CHINESE);
    NameControl(label, chinese);
    NameOwnerControls(dialog);
    MoveWindow(label, client.left, (2 * hc) / 3, client.right, 3 * hc, TRUE);
    HWND english = GetDlgItem(dialog, IDC_MESSAGE_ENGLISH);
    if (g_englishText[0]) {
        SetWindowTextA(english, g_englishText);
        MoveWindow(english, client.left, (2 * hc) / 3 + 3 * hc + 5, client.right, 2 * m.english.cy, TRUE);
    } else {
        ShowWindow(english, SW_HIDE);
    }
    return TRUE;
}

INT_PTR CALLBACK MsgDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, (const char *)lParam);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: case IDCANCEL: case IDYES: case IDNO: case IDRETRY:
            // The pressed button's ID ends the dialog and becomes BiMessageBox's result.
            EndDialog(dialog, LOWORD(wParam));
        }
        return FALSE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT *item = (const DRAWITEMSTRUCT *)lParam;
        if (item->CtlID == IDC_MESSAGE_CHINESE)
            DrawOwnerItemWith(item, g_chineseText);
        else
            DrawOwnerItem(item, dialog);
        return TRUE;
    }
    }
    return FALSE;
}

// The style and both texts must be stored before DialogBoxParamA, because WM_INITDIALOG and
// WM_DRAWITEM read them from the statics.
int BiMessageBox(const char *chinese, const char *english, int style, HWND owner)
{
    g_messageStyle = style;
    g_chineseText = chinese ? chinese : "";
    // Longer English texts are cut rather than allowed past the buffer.
    lstrcpynA(g_englishText, english ? english : "", sizeof g_englishText);
    return (int)DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_MESSAGE), owner, MsgDlgProc,
                                (LPARAM)chinese);
}
