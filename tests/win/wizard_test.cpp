// The licence page's lines: one list line a CR-ended line, at most as many as the page shows.
#include "wizard/main_dialog.h"
#include <gtest/gtest.h>
#include <string>

namespace {

struct LicenceLinesTest : ::testing::Test {
    HWND list;
    void SetUp() override
    {
        list = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
        ASSERT_NE(nullptr, list);
    }
    void TearDown() override { DestroyWindow(list); }
    // What the list draws: the line its item data points to.
    std::string Line(int i)
    {
        const char *line = (const char *)SendMessageA(list, LB_GETITEMDATA, i, 0);
        return line ? line : "";
    }
};

TEST_F(LicenceLinesTest, LinesEndAtCarriageReturns)
{
    std::string text = "第一行\r\n\r\nthird\rfourth\r\nno end";
    EXPECT_EQ(4, AddLicenceLines(list, &text[0]));
    EXPECT_EQ(4, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("第一行", Line(0));
    EXPECT_EQ("", Line(1));
    EXPECT_EQ("third", Line(2));
    EXPECT_EQ("fourth", Line(3));
}

TEST_F(LicenceLinesTest, AtMost500Lines)
{
    std::string text;
    for (int i = 0; i < 600; i++)
        text += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(500, AddLicenceLines(list, &text[0]));
    EXPECT_EQ("line 499", Line(499));
}

} // namespace
