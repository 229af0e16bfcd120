// The install sequence over the real payload of the built installer, in a test folder of
// its own, with a stand-in dialog and message box.
#pragma once
#include "fake_message_box.h"
#include "install_window.h"
#include "install/install.h"
#include "tests/common/files.h"
#include "base/state.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>


struct RunInstallTest : ::testing::Test {
    std::string root, folder, wizard, windows;
    int savedNt = 0, savedDisplayOk = 0, savedLanguage = 0;
    void SetUp() override
    {
        // Wine is of the NT line, where links and final paths are looked at.
        savedNt = g_ntPlatform;
        savedDisplayOk = g_displayOk;
        savedLanguage = g_interfaceLanguage;
        g_ntPlatform = 1;
        ASSERT_NE(nullptr, InstallerModule()) << "PendrelSetup.exe must be built beside the tests";
        // Resources come from the built installer's module, so the sequence installs its real
        // payload.
        g_hInstance = InstallerModule();
        root = MakeTestFolder();
        folder = root + "\\Pendrel";
        wizard = root + "\\setup";
        windows = root + "\\windows";
        for (const std::string &f : { folder, wizard, windows })
            CreateDirectoryA(f.c_str(), NULL);
        UseInstallFolder(folder);
        // The wizard and Windows folders are stored with a trailing backslash; folder and root are
        // kept without one.
        snprintf(g_wizardFolder, MAX_PATH, "%s\\", wizard.c_str());
        snprintf(g_windowsFolder, MAX_PATH, "%s\\", windows.c_str());
        g_hMainDlg = MakeDialogWithProgressBar();
        g_positions.clear();
        g_shownMessages.clear();
        g_messageAnswer = IDOK;
        g_messageReply = nullptr;
    }
    void TearDown() override
    {
        g_ntPlatform = savedNt;
        g_displayOk = savedDisplayOk;
        g_interfaceLanguage = savedLanguage;
        g_messageReply = nullptr;
        DestroyWindow(g_hMainDlg);
        g_hMainDlg = NULL;
        // Removing root also removes the install, wizard and Windows folders under it.
        RemoveTree(root);
    }
    std::string Path(const char *name) { return folder + "\\" + name; }
    void Install(int expected = 1)
    {
        // An ASSERT here returns only from this helper, so the calling test goes on after a wrong
        // result.
        ASSERT_EQ(expected, RunInstall());
    }
    void MarkWordBase()
    {
        // Writes the four word-base files as hidden files holding user text; only wordindex.idx
        // starts with a 0x80 byte before its text.
        for (const char *name : { "wordbase.igb", "wordshape.idx", "wordindex.idx", "wordinitials.idx" })
            WriteText(Path(name), std::string(name == std::string("wordindex.idx") ? "\x80" : "") + "user " + name,
                      FILE_ATTRIBUTE_HIDDEN);
    }
};

