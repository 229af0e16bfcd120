// End-to-end wizard scenarios: each walks the real installer like a user and checks screen and disk.
#include "disk.h"
#include "driver.h"
#include "scenarios.h"
#include "install/catalogue.h"
#include <stdio.h>
#include <string.h>


// The installer waits until five whole wall-clock seconds have passed, so at least four real ones.
static const DWORD kInstallFloorMs = 4000;

// Joins the fixed prefix and the scenario name without touching the disk; "typical" gives
// C:\pdgui_typical.
std::string ScenarioFolder(const char *scenario)
{
    return std::string("C:\\pdgui_") + scenario;
}

// Deletes the scenario folder first, so the disk checks afterwards, such as CheckNothingInstalled
// or the "doc" sub-folder rule, see only this run's work.
std::string FreshFolder(const char *scenario)
{
    std::string folder = ScenarioFolder(scenario);
    RemoveOrFail(folder);
    return folder;
}

// Builds the folder the installer offers by default from the drive letter of the Windows
// directory; C:\Windows gives "C:\Pendrel".
static std::string DefaultFolder()
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(1, windows[0]) + ":\\Pendrel";
}

// The state every run must start in: page 0 with its defaults.
void StartWizard(const char *workingFolder)
{
    StartInstaller(workingFolder);
    WaitForPage(0);
    // The folder field must hold the default exactly, since the scenarios type over it with
    // SetFolder.
    std::string folder = WindowText(Control(IDC_FOLDER));
    if (folder != DefaultFolder())
        Fail("default folder is \"%s\", expected \"%s\"", folder.c_str(), DefaultFolder().c_str());
    if (CheckState(IDC_DESKTOP_ICON) != BST_CHECKED)
        Fail("desktop-icon box is not checked at start");
    // Page 0 has nothing to go back to, so Back must be hidden while Next and Cancel are shown.
    if (IsShown(IDC_BACK) || !IsShown(IDC_NEXT) || !IsShown(IDCANCEL))
        Fail("page 0 should show Next and Cancel without Back");
    if (IsShown(IDC_PROGRESS))
        Fail("progress bar is shown before installing");
}

void GoToDisplayCheck(const std::string &folder)
{
    SetFolder(folder.c_str());
    Click(IDC_NEXT);
    WaitForPage(1);
    // Both answers must start unticked on each arrival from page 0; ScenarioBackClears relies on
    // this to show that Back to page 0 forgets the answer.
    WaitForCheck(IDC_DISPLAY_OK, BST_UNCHECKED);
    WaitForCheck(IDC_DISPLAY_NO, BST_UNCHECKED);
    if (!IsShown(IDC_BACK))
        Fail("Back is hidden on page 1");
}

// Ticks one display-check answer; the other must clear itself.
static void Tick(int answer)
{
    Click(answer);
    WaitForCheck(answer, BST_CHECKED);
    // Any answer other than IDC_DISPLAY_OK counts as NO, so the partner checked is OK.
    WaitForCheck(answer == IDC_DISPLAY_OK ? IDC_DISPLAY_NO : IDC_DISPLAY_OK, BST_UNCHECKED);
}

static void ExpectEnglishLicence()
{
    // Both visibilities are polled together because the text and the list swap places, and one
    // alone could match mid-switch.
    WaitUntil("the English licence", STATE_MS, [] {
        return IsShown(IDC_LICENCE_TEXT) && !IsShown(IDC_LICENCE_LIST);
    });
    if (CheckState(IDC_LICENCE_ENGLISH) != BST_CHECKED)
        Fail("English licence shown while \"English\" is unchecked");
    // A non-empty text shows the English licence was actually loaded, not just made visible.
    if (Query(Control(IDC_LICENCE_TEXT), WM_GETTEXTLENGTH, 0, 0) <= 0)
        Fail("English licence text is empty");
}

static void ExpectChineseLicence()
{
    WaitUntil("the Chinese licence", STATE_MS, [] {
        return IsShown(IDC_LICENCE_LIST) && !IsShown(IDC_LICENCE_TEXT);
    });
    if (CheckState(IDC_LICENCE_ENGLISH) != BST_UNCHECKED)
        Fail("Chinese licence shown while \"English\" is checked");
}

void GoToLicence(int answer)
{
    Tick(answer);
    Click(IDC_NEXT);
    WaitForPage(2);
    // Page 2 is expected to open on the English licence, whichever licence was shown when it was
    // last left.
    ExpectEnglishLicence();
}

// Page 3: the three languages in order, English selected.
void GoToLanguage()
{
    Click(IDC_NEXT);
    WaitForPage(3);
    HWND list = Control(IDC_LANGUAGE);
    // The item data must equal the position (0, 1, 2), matching UI_ENGLISH, UI_SIMPLIFIED and
    // UI_TRADITIONAL, so that SelectLanguage values and ForceLanguage line up.
    int count = (int)Query(list, CB_GETCOUNT, 0, 0);
    if (count != 3)
        Fail("language list has %d entries, expected 3", count);
    for (int i = 0; i < count; ++i)
        if ((int)Query(list, CB_GETITEMDATA, i, 0) != i)
            Fail("language entry %d has item data %d", i, (int)Query(list, CB_GETITEMDATA, i, 0));
    if ((int)Query(list, CB_GETCURSEL, 0, 0) != 0)
        Fail("English is not the selected language on arrival");
}

void InstallAndFinish(int reply)
{
    // The clock starts before Next is pressed, so the elapsed time covers the whole install up to
    // the result message.
    DWORD start = GetTickCount();
    Click(IDC_NEXT);
    // A non-zero reply means the old-word-base question must appear and is answered with it; 0
    // means no question is expected.
    if (reply)
        AnswerMessage(kMsgOldWordBase.english, reply, INSTALL_MS);
    HWND box = ExpectMessage(kMsgSuccess.english, IDOK, INSTALL_MS);
    // Unsigned subtraction stays correct even if the tick count wraps between the two readings.
    DWORD elapsed = GetTickCount() - start;
    if (elapsed < kInstallFloorMs)
        Fail("result message after %lu ms; the install must take at least %lu", (unsigned long)elapsed,
             (unsigned long)kInstallFloorMs);
    // These states are read while the success box is still open, so they show the wizard as the
    // install left it.
    if (!IsShown(IDC_PROGRESS))
        Fail("progress bar is hidden at the end of the install");
    if (IsShown(IDC_NEXT) || IsShown(IDC_BACK) || IsShown(IDCANCEL))
        Fail("navigation buttons still shown during the install");
    Answer(box, IDOK);
    WaitForCleanExit();
}

void RunFullInstall(const std::string &folder, int answer, int language, int reply)
{
    // No working folder is given, so the installer starts in the driver's own folder.
    StartWizard();
    GoToDisplayCheck(folder);
    GoToLicence(answer);
    GoToLanguage();
    SelectLanguage(language);
    InstallAndFinish(reply);
}

static void CheckCatalogueFiles(const std::string &folder)
{
    // The file count must equal the catalogue size, so an extra file fails even when every
    // catalogue entry is present.
    int files = CountFiles(folder);
    if (files != CATALOGUE_ENTRIES)
        Fail("%s holds %d files, expected %d", folder.c_str(), files, CATALOGUE_ENTRIES);
    for (const CatalogueEntry &entry : g_catalogue) {
        DWORD attributes = Attributes(folder + "\\" + entry.fileName);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            Fail("%s was not installed", entry.fileName);
        // The attribute bits are reduced to 0 or 1 so they compare directly with the catalogue's
        // flags.
        int readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        int hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        if (readOnly != entry.readOnly || hidden != entry.hidden)
            Fail("%s has read-only %d hidden %d, expected %d %d", entry.fileName, readOnly, hidden,
                 entry.readOnly, entry.hidden);
    }
}

// The two answers the product reads back from its settings file.
// Line ends and other control bytes written out, so a failure message shows them.
static std::string Visible(const std::string &text)
{
    // Escapes every byte for display; for example "A\r\n" followed by byte 0x01 reads back as
    // A\r\n\x01.
    std::string shown;
    for (unsigned char c : text) {
        char escaped[8];
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c < 0x20 || c >= 0x7F)
            shown += (snprintf(escaped, sizeof escaped, "\\x%02X", c), escaped);
        else
            shown += (char)c;
    }
    return shown;
}

static void CheckSettings(const std::string &folder, char useBmpFont, int language)
{
    // For useBmpFont '1' and language 2, the file must end
    // "[Config]\r\nUseBmpFont=1\r\n\r\n\r\nForceLanguage=2\r\n"; '0' + language yields one digit
    // for languages 0 to 9.
    std::string tail = std::string("[Config]\r\nUseBmpFont=") + useBmpFont +
                       "\r\n\r\n\r\nForceLanguage=" + char('0' + language) + "\r\n";
    std::string settings = ReadWholeFile(folder + "\\appcfg.ini");
    if (!EndsWith(settings, tail)) {
        // Only the last 60 bytes, or the whole file if it is shorter, go into the failure message.
        size_t from = settings.size() > 60 ? settings.size() - 60 : 0;
        Fail("appcfg.ini ends with \"%s\", expected UseBmpFont=%c ForceLanguage=%d",
             Visible(settings.substr(from)).c_str(), useBmpFont, language);
    }
}

void CheckInstalled(const std::string &folder, char useBmpFont, int language, bool withDoc)
{
    if (!IsFolder(folder))
        Fail("install folder %s does not exist", folder.c_str());
    CheckCatalogueFiles(folder);
    // A new folder must receive "doc"; a folder that already existed must not.
    if (IsFolder(folder + "\\doc") != withDoc)
        Fail("\"doc\" sub-folder %s", withDoc ? "missing in a new folder" : "made in an existing folder");
    // Besides "doc", no sub-folder may appear, so the expected count is 1 with "doc" and 0
    // without.
    if (CountFolders(folder) != (withDoc ? 1 : 0))
        Fail("%s holds a sub-folder besides \"doc\"", folder.c_str());
    CheckSettings(folder, useBmpFont, language);
}

static void CheckNothingInstalled(const std::string &folder)
{
    // Exists is used rather than IsFolder, so a stray file with that name also fails.
    if (Exists(folder))
        Fail("%s exists although nothing was installed", folder.c_str());
}

static void ScenarioTypical()
{
    std::string folder = FreshFolder("typical");
    // Answering OK leads to UseBmpFont '0' and answering NO to '1', as the checks in the other
    // scenarios also expect.
    RunFullInstall(folder, IDC_DISPLAY_OK, UI_SIMPLIFIED, 0);
    CheckInstalled(folder, '0', UI_SIMPLIFIED, true);
}

// Cancel on the given page ends the wizard at once, silently, before anything is written.
static void CancelOnPage(int page)
{
    // "cancel_page" plus one digit fits easily in 32 bytes.
    char name[32];
    snprintf(name, sizeof name, "cancel_page%d", page);
    std::string folder = FreshFolder(name);
    StartWizard();
    // The steps build on each other, so page N is reached through every page before it.
    if (page >= 1)
        GoToDisplayCheck(folder);
    if (page >= 2)
        GoToLicence(IDC_DISPLAY_OK);
    if (page >= 3)
        GoToLanguage();
    Click(IDCANCEL);
    WaitForCleanExit();
    CheckNothingInstalled(folder);
}

static void ScenarioCancelPage0() { CancelOnPage(0); }
static void ScenarioCancelPage1() { CancelOnPage(1); }
static void ScenarioCancelPage2() { CancelOnPage(2); }
static void ScenarioCancelPage3() { CancelOnPage(3); }

static void ScenarioUnanswered()
{
    std::string folder = FreshFolder("unanswered");
    StartWizard();
    GoToDisplayCheck(folder);
    // Next with neither answer ticked must raise the "choose" message and leave the wizard on page
    // 1.
    Click(IDC_NEXT);
    AnswerMessage(kMsgChoose.english, IDOK, STATE_MS);
    WaitForPage(1);
    if (CheckState(IDC_DISPLAY_OK) != BST_UNCHECKED || CheckState(IDC_DISPLAY_NO) != BST_UNCHECKED)
        Fail("the refused Next changed the display-check answers");
    GoToLicence(IDC_DISPLAY_OK);
    Click(IDCANCEL);
    WaitForCleanExit();
    CheckNothingInstalled(folder);
}

static void ScenarioLicenceSwitch()
{
    std::string folder = FreshFolder("licence_switch");
    StartWizard();
    GoToDisplayCheck(folder);
    GoToLicence(IDC_DISPLAY_OK);
    // Each click toggles the English box, so clicks alternate between the two licences.
    Click(IDC_LICENCE_ENGLISH);
    ExpectChineseLicence();
    int lines = (int)Query(Control(IDC_LICENCE_LIST), LB_GETCOUNT, 0, 0);
    if (lines <= 0)
        Fail("Chinese licence list is empty");
    Click(IDC_LICENCE_ENGLISH);
    ExpectEnglishLicence();
    // Leaving on the Chinese licence: the next arrival by Next shows English again,
    // and the licence is not loaded a second time.
    Click(IDC_LICENCE_ENGLISH);
    ExpectChineseLicence();
    Click(IDC_BACK);
    WaitForPage(1);
    Click(IDC_NEXT);
    WaitForPage(2);
    ExpectEnglishLicence();
    // The Chinese list keeps its line count across leaving and re-entering page 2; any other count
    // fails.
    int again = (int)Query(Control(IDC_LICENCE_LIST), LB_GETCOUNT, 0, 0);
    if (again != lines)
        Fail("Chinese licence has %d lines after a second visit, %d before", again, lines);
    Click(IDCANCEL);
    WaitForCleanExit();
}

// Back to page 0 forgets the display-check answer; Back from page 2 keeps it, and the
// kept "NO" is what reaches the settings file.
static void ScenarioBackClears()
{
    std::string folder = FreshFolder("back_clears");
    StartWizard();
    GoToDisplayCheck(folder);
    // The answers are ticked in turn, then OK is clicked again to show that unticking a ticked
    // answer leaves both clear.
    Tick(IDC_DISPLAY_NO);
    Tick(IDC_DISPLAY_OK);
    Click(IDC_DISPLAY_OK);
    WaitForCheck(IDC_DISPLAY_OK, BST_UNCHECKED);
    if (CheckState(IDC_DISPLAY_NO) != BST_UNCHECKED)
        Fail("unticking OK ticked NO");
    Tick(IDC_DISPLAY_NO);
    Click(IDC_BACK);
    WaitForPage(0);
    if (IsShown(IDC_BACK))
        Fail("Back is shown on page 0");
    // GoToDisplayCheck waits for both answers to be unticked, which proves that Back to page 0
    // dropped the kept NO.
    GoToDisplayCheck(folder);
    GoToLicence(IDC_DISPLAY_NO);
    Click(IDC_BACK);
    WaitForPage(1);
    if (CheckState(IDC_DISPLAY_NO) != BST_CHECKED || CheckState(IDC_DISPLAY_OK) != BST_UNCHECKED)
        Fail("Back from page 2 lost the display-check answer");
    Click(IDC_NEXT);
    WaitForPage(2);
    // No SelectLanguage call follows, so the default English selection is what the settings file
    // must record.
    GoToLanguage();
    InstallAndFinish(0);
    CheckInstalled(folder, '1', UI_ENGLISH, true);
}

// A folder that already exists is used as it is: no "doc" sub-folder is added.
static void ScenarioExistingFolder()
{
    std::string folder = FreshFolder("existing_folder");
    // The folder is made empty before the install, so withDoc is false in the check below.
    MakeFolder(folder);
    RunFullInstall(folder, IDC_DISPLAY_OK, UI_TRADITIONAL, 0);
    CheckInstalled(folder, '0', UI_TRADITIONAL, false);
}

// From page 0 of a running wizard to Install with `folder`: the folder message, then page 0
// again with the navigation shown, no progress bar, and the typed folder kept.
void RefuseFolder(const std::string &folder)
{
    GoToDisplayCheck(folder);
    GoToLicence(IDC_DISPLAY_OK);
    GoToLanguage();
    Click(IDC_NEXT);
    // The bad folder is only reported after Install is pressed on page 3, and the wizard then
    // returns to page 0.
    AnswerMessage(kMsgBadFolder.english, IDOK, INSTALL_MS);
    WaitForPage(0);
    if (!IsShown(IDC_NEXT) || !IsShown(IDCANCEL))
        Fail("Next or Cancel hidden after the folder message");
    if (IsShown(IDC_PROGRESS))
        Fail("progress bar shown although the install did not start");
    std::string typed = WindowText(Control(IDC_FOLDER));
    if (typed != folder)
        Fail("folder field reads \"%s\" after the folder message, expected \"%s\"", typed.c_str(),
             folder.c_str());
}

// Install into a folder whose parent is missing; the wizard must come back to page 0.
static void FailFolderCreation(const std::string &missingRoot)
{
    // Removing the root leaves the target two levels below a missing parent; nothing under the
    // root may appear afterwards, not even part of the path.
    RemoveOrFail(missingRoot);
    std::string folder = missingRoot + "\\sub\\deeper";
    StartWizard();
    RefuseFolder(folder);
    CheckNothingInstalled(missingRoot);
}

static void ScenarioBadFolder()
{
    FailFolderCreation(ScenarioFolder("missing"));
    // The refusal leaves the wizard running on page 0, so Cancel is still needed to end it.
    Click(IDCANCEL);
    WaitForCleanExit();
}

static void ScenarioBadFolderRetry()
{
    std::string folder = FreshFolder("bad_folder_retry");
    // The retry happens in the same wizard session that refused the first folder, from page 0
    // where RefuseFolder left it.
    FailFolderCreation(ScenarioFolder("missing_retry"));
    GoToDisplayCheck(folder);
    GoToLicence(IDC_DISPLAY_OK);
    GoToLanguage();
    SelectLanguage(UI_SIMPLIFIED);
    InstallAndFinish(0);
    CheckInstalled(folder, '0', UI_SIMPLIFIED, true);
}

// Installs twice into one folder with markers in the word base between the runs; the
// second run asks about the old word base and gets `reply`.
static void Reinstall(const char *scenario, int reply)
{
    std::string folder = FreshFolder(scenario);
    RunFullInstall(folder, IDC_DISPLAY_OK, UI_ENGLISH, 0);
    CheckInstalled(folder, '0', UI_ENGLISH, true);
    std::string wordBase = folder + "\\wordbase.igb";
    std::string wordIndex = folder + "\\wordindex.idx";
    // The index marker keeps the top bit of its first byte: that is what marks an old word base.
    const std::string baseMarker = "PDGUI old word base";
    const std::string indexMarker = "\x80PDGUI old index";
    WriteWholeFile(wordBase, baseMarker);
    WriteWholeFile(wordIndex, indexMarker);

    // The second run answers NO and picks Simplified, so the settings must change to UseBmpFont
    // '1' and ForceLanguage 1.
    RunFullInstall(folder, IDC_DISPLAY_NO, UI_SIMPLIFIED, reply);
    CheckInstalled(folder, '1', UI_SIMPLIFIED, true);
    bool kept = ReadWholeFile(wordBase) == baseMarker;
    bool indexKept = ReadWholeFile(wordIndex) == indexMarker;
    // Yes must replace both marker files and No must keep both; the message names the file that
    // broke the rule.
    if (reply == IDYES && (kept || indexKept))
        Fail("answering Yes left the old %s in place", kept ? "word base" : "word index");
    if (reply == IDNO && (!kept || !indexKept))
        Fail("answering No replaced the old %s", kept ? "word index" : "word base");
}

static void ScenarioReinstallYes() { Reinstall("reinstall_yes", IDYES); }
static void ScenarioReinstallNo() { Reinstall("reinstall_no", IDNO); }

// Pairs a command-line name with the scenario function that main runs for it.
struct Scenario {
    const char *name;
    void (*run)();
};

// "names_en_US" and "names_zh_CN" run the same function; the entry name only selects it from the
// command line.
static const Scenario kScenarios[] = {
    { "typical", ScenarioTypical },
    { "cancel_page0", ScenarioCancelPage0 },
    { "cancel_page1", ScenarioCancelPage1 },
    { "cancel_page2", ScenarioCancelPage2 },
    { "cancel_page3", ScenarioCancelPage3 },
    { "unanswered", ScenarioUnanswered },
    { "licence_switch", ScenarioLicenceSwitch },
    { "back_clears", ScenarioBackClears },
    { "existing_folder", ScenarioExistingFolder },
    { "bad_folder", ScenarioBadFolder },
    { "bad_folder_retry", ScenarioBadFolderRetry },
    { "reinstall_yes", ScenarioReinstallYes },
    { "reinstall_no", ScenarioReinstallNo },
    { "picker_ok", ScenarioPickerOk },
    { "picker_navigate", ScenarioPickerNavigate },
    { "picker_root", ScenarioPickerRoot },
    { "picker_cancel", ScenarioPickerCancel },
    { "enter_keys", ScenarioEnterKeys },
    { "screens", ScenarioScreens },
    { "damaged_payload", ScenarioDamagedPayload },
    { "bad_folders", ScenarioBadFolders },
    { "files_in_the_way", ScenarioFilesInTheWay },
    { "reinstall_kept", ScenarioReinstallKept },
    { "disk_full", ScenarioDiskFull },
    { "reinstall_held_open", ScenarioReinstallHeldOpen },
    { "second_copy", ScenarioSecondCopy },
    { "drive_root", ScenarioDriveRoot },
    { "names_en_US", ScenarioNames },
    { "names_zh_CN", ScenarioNames },
    { "high_contrast", ScenarioHighContrast },
    { "keyboard", ScenarioKeyboard },
};

// Scenarios that run under both Chinese code pages, named for the locale of each.
struct CodePageScenario {
    const char *name;
    void (*run)(const char *name, UINT codePage);
    UINT codePage;
};

// Each scenario receives its own name and the code page, 936 or 950, that the name's locale stands
// for.
static const CodePageScenario kCodePageScenarios[] = {
    { "dbcs_picker_zh_CN", DbcsPickerScenario, 936 },
    { "dbcs_picker_zh_TW", DbcsPickerScenario, 950 },
    { "dbcs_typed_zh_CN", DbcsTypedScenario, 936 },
    { "dbcs_typed_zh_TW", DbcsTypedScenario, 950 },
    { "dbcs_setup_name_zh_CN", DbcsSetupNameScenario, 936 },
    { "dbcs_setup_name_zh_TW", DbcsSetupNameScenario, 950 },
};

int main(int argc, char **argv)
{
    // "screens FOLDER" also saves a picture of each screen into FOLDER.
    if (argc == 3 && strcmp(argv[1], "screens") == 0)
        SaveScreensTo(argv[2]);
    for (const Scenario &scenario : kScenarios) {
        // Plain scenarios also accept a third argument, but only "screens" uses it; PASS is
        // printed only after run returns.
        if ((argc == 2 || argc == 3) && strcmp(argv[1], scenario.name) == 0) {
            scenario.run();
            printf("PASS %s\n", scenario.name);
            return 0;
        }
    }
    for (const CodePageScenario &scenario : kCodePageScenarios) {
        // Code-page scenarios accept no extra argument.
        if (argc == 2 && strcmp(argv[1], scenario.name) == 0) {
            scenario.run(scenario.name, scenario.codePage);
            printf("PASS %s\n", scenario.name);
            return 0;
        }
    }
    printf("usage: wizard_driver SCENARIO [FOLDER for screens] (run in the folder of PendrelSetup.exe)\nscenarios:");
    for (const Scenario &scenario : kScenarios)
        printf(" %s", scenario.name);
    for (const CodePageScenario &scenario : kCodePageScenarios)
        printf(" %s", scenario.name);
    printf("\n");
    // Exit code 2 covers a missing or unknown scenario name, after the usage line lists every
    // scenario.
    return 2;
}
