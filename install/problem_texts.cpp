// The bilingual texts of the problems the checks name, by kind.
#include "problem.h"

// Pairs a problem kind with its Chinese and English message.
struct ProblemRow {
    int kind;
    BilingualText text;     // %s, where there is one: the file name or the kilobytes missing
};

// Rows are found by kind, not by position, so their order is free; each %s takes a string, the
// kilobytes already formatted by AskToRetry.
static const ProblemRow kProblemTexts[] = {
    { PROBLEM_IN_USE, { "%s 正被使用或不能写入。请关闭 Zelvo 程序后重试，或取消安装。",
      "%s is in use or locked. Quit all Zelvo applications and press Retry, or Cancel to give up." } },
    { PROBLEM_FOLDER_IN_THE_WAY, { "安装目录中的 %s 是文件夹，不是文件。请移走它后重试，或取消安装。",
      "A folder %s stands where a file must go. Move it and press Retry, or Cancel to give up." } },
    { PROBLEM_NO_ROOM, { "磁盘空间不够，还差 %s KB。请腾出空间后重试，或取消安装。",
      "Not enough disk space: %s KB more needed. Free some and press Retry, or Cancel to give up." } },
    { PROBLEM_NO_NEW_FILE, { "无法在安装目录中建立文件。请检查该目录后重试，或取消安装。",
      "No file can be made in the install folder. Check it and press Retry, or Cancel to give up." } },
    { PROBLEM_JOURNAL, { "安装记录 %s 无法读取或改动，可能正被其他程序使用。请关闭该程序后重试，或取消安装。",
      "The setup journal %s cannot be read or changed; another program may hold it. Close it and press Retry, or Cancel to give up." } },
    { PROBLEM_LINK, { "安装目录中的 %s 是指向别处的链接。请删除它后重试，或取消安装。",
      "%s in the install folder is a link to another place. Remove it and press Retry, or Cancel to give up." } },
    { PROBLEM_IN_THE_WAY, { "安装目录中的 %s 妨碍安装。请移走它后重试，或取消安装。",
      "%s in the install folder is in the way. Move it and press Retry, or Cancel to give up." } },
};

const BilingualText &ProblemText(int kind)
{
    // A linear scan over the seven rows; should a kind appear twice, the first row wins.
    for (const ProblemRow &row : kProblemTexts)
        if (row.kind == kind)
            return row.text;
    // Any kind not listed, 0 included, falls back to the in-use text, so every caller gets a valid
    // reference to static data.
    return kProblemTexts[0].text;
}
