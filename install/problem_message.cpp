// The bilingual Retry / Cancel message for a problem found before the install starts.
#include "problem.h"
#include "../msgbox/message_box.h"
#include "../base/state.h"
#include <stdio.h>

int Problem(InstallProblem *problem, int kind, const char *name)
{
    problem->kind = kind;
    // Cleared here, so CheckRoom must set missingKB after its call to Problem, never before.
    problem->missingKB = 0;
    // A NULL name, as the room check passes, leaves an empty string; longer names are cut to fit.
    snprintf(problem->name, sizeof problem->name, "%s", name ? name : "");
    return 0;
}

int AskToRetry(const InstallProblem *problem)
{
    char detail[MAX_PATH];
    // The kilobytes are turned into text so they fill the same %s as a name: 2048 missing becomes
    // "2048".
    if (problem->kind == PROBLEM_NO_ROOM)
        snprintf(detail, sizeof detail, "%lu", problem->missingKB);
    else
        snprintf(detail, sizeof detail, "%s", problem->name);
    const BilingualText &text = ProblemText(problem->kind);
    char chinese[MAX_PATH + 200], english[MAX_PATH + 200];
    snprintf(chinese, sizeof chinese, text.chinese, detail);
    snprintf(english, sizeof english, text.english, detail);
    return BiMessageBox(chinese, english, BIMB_RETRYCANCEL, g_hMainDlg) == IDRETRY;
}
