// The fixed bilingual captions of the owner-drawn controls, by control ID.
#include "owner_draw.h"
#include "mixed_text.h"
#include "../base/state.h"

struct CaptionRow {
    int id;
    const char *caption;
};

// Searched front to back by FindCaption, so only the first row with a given ID counts. ID 1008 is
// also in kCheckCaptions, and the control's kind decides which table is used.
static const CaptionRow kOwnerCaptions[] = {
    { 1,    "确认 OK" },
    { 2,    "取消 Cancel" },
    { 3,    "退一步 Back" },
    { 4,    "重试 Retry" },
    { 6,    "是 Yes" },
    { 7,    "否 No" },
    { 1003, "改变 Browse ...." },
    { 1006, "安装路径： (Install Path)" },
    { 1008, "路径 (Directories):" },
    { 1009, "《Zelvo》 Zelvo" },
    { 1010, "磁盘 (Drives):" },
    { 1011, "文本编辑 Pendrel" },
    { 1012, "安装程序" },
    { 1017, "以上中文显示正确吗 (Is the Above Chinese Display OK)?" },
    { 1018, "日出江花红胜火" },
    { 1021, "" },
    { 1030, "User Interface Language 用户界面语言" },
};

static const CaptionRow kCheckCaptions[] = {
    { 1004, "建立桌面图标？  (Place an icon on Desktop)" },
    { 1007, "正确(OK)" },
    { 1008, "不正确(NO)" },
};

// GetWindowTextA counts the terminator in its limit, so an owner control's fallback text is at
// most 79 bytes and a check box's at most 126. Both fit the callers' 128-byte buffers.
enum { OWNER_TEXT_LIMIT = 80, CHECK_TEXT_LIMIT = 127 };

// A window text cut to the limit, never in the middle of a double-byte character.
static const char *WindowCaption(HWND window, char *buffer, int limit)
{
    // Cleared first, so the buffer still holds a string if the call copies nothing.
    buffer[0] = '\0';
    GetWindowTextA(window, buffer, limit);
    CutAtCharBoundary(buffer);
    return buffer;
}

static const char *FindCaption(const CaptionRow *rows, int count, int id)
{
    for (int i = 0; i < count; i++)
        if (rows[i].id == id)
            return rows[i].caption;
    // NULL lets callers fall back to the window text.
    return NULL;
}

static const char *OwnerTableCaption(int id)
{
    // Checked before the table. Pages 0 to 2 show the Next caption, and page 3 onward the
    // Agree/Install one.
    if (id == DEFAULT_BUTTON_ID)
        return g_wizardPage >= 3 ? "同意/安装 Agree/Install" : "下一步 Next";
    return FindCaption(kOwnerCaptions, sizeof kOwnerCaptions / sizeof kOwnerCaptions[0], id);
}

const char *OwnerCaption(HWND control, int id, char *buffer)
{
    // Returned before any lookup, so control 1020 draws nothing, not even its window text.
    if (id == 1020)
        return NULL;
    const char *caption = OwnerTableCaption(id);
    return caption ? caption : WindowCaption(control, buffer, OWNER_TEXT_LIMIT);
}

const char *CheckCaption(HWND window, char *buffer)
{
    const char *caption = FindCaption(kCheckCaptions, sizeof kCheckCaptions / sizeof kCheckCaptions[0],
                                      GetDlgCtrlID(window));
    return caption ? caption : WindowCaption(window, buffer, CHECK_TEXT_LIMIT);
}

// The same ID means an owner-drawn label in one dialog and a check box in another, so the
// control's kind chooses the table.
const char *TableCaption(HWND control)
{
    char className[16];
    // Any class other than Button, such as a list or static, gets NULL.
    if (!GetClassNameA(control, className, sizeof className) || lstrcmpiA(className, "Button") != 0)
        return NULL;
    int id = GetDlgCtrlID(control);
    LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_OWNERDRAW)
        return id == 1020 ? NULL : OwnerTableCaption(id);
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
        return FindCaption(kCheckCaptions, sizeof kCheckCaptions / sizeof kCheckCaptions[0], id);
    // Radio buttons and every other button type fall through to NULL.
    return NULL;
}
