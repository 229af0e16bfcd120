// The installer's fixed messages.
#include "messages.h"

// Each pair holds the Chinese text first and the English second, in the same order as
// BiMessageBox's first two parameters.
const BilingualText kMsgNoMemory = { "内存不够。安装无法继续。", "Memory not enough!" };
const BilingualText kMsgAlreadyRunning = { "安装程序已在运行。请先完成或关闭它。",
                                           "Pendrel Setup is already running. Finish or close it first." };
const BilingualText kMsgChoose = { "请您回答提问.", "Please select a choice." };
const BilingualText kMsgBadFolder = { "无法建目录。请检查所列目录是否合法（注意：子目录只能在已存在的目录下建）。",
                                      "Cannot create folder! Please check folder path." };
const BilingualText kMsgOldWordBase = { "安装目录有老词库。是否安装新词库(会冲掉老词库)?",
                                        "Old CiKu (Word Base) is detected. Replace it with new CiKu?" };
const BilingualText kMsgSuccess = { "祝贺您：安装顺利完成！", "Congratulations! Installation Success!" };
// BiMessageBox cuts English texts beyond 127 characters. This text is the longest English one here
// and still fits whole.
const BilingualText kMsgFailure = {
    "安装失败！请检查一下系统后，再重新安装。谢谢！",
    "Installation failed. Please check your system (quit all Zelvo applications) and try again." };
const BilingualText kMsgNoStartMenu = {
    "无法在 Start 菜单中为本程序建立一个条目。很抱歉，只好请您以后自已建立了。",
    "Failed to create an entry on Start Menu." };
