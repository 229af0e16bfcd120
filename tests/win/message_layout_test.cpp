// The message box's arithmetic: where its buttons and lines go for texts of each length.
#include "msgbox/message_layout.h"
#include <gtest/gtest.h>

namespace {

// Fixes every metric except the style, the Chinese line's width and byte count, and the English
// extent: buttons 110x27, frame 3, caption 18, a 16-pixel Chinese line and a 1024x768 screen.
MessageMetrics Metrics(int style, int chineseWidth, int chineseBytes, SIZE english)
{
    MessageMetrics m = {};
    m.chinese = { chineseWidth, 16 };
    m.english = english;
    m.chineseBytes = chineseBytes;
    m.buttonWidth = 110;
    m.buttonHeight = 27;
    m.style = style;
    m.frameWidth = 3;
    m.captionHeight = 18;
    m.screenWidth = 1024;
    m.screenHeight = 768;
    return m;
}

TEST(MessageLayout, SingleOkButtonIsCentredInTheContentWidth)
{
    MessageMetrics m = Metrics(0, 400, 40, { 300, 13 });
    MessageLayout out;
    LayoutMessageBox(&m, &out);
    // Worked numbers: width 400 + 6 + 54 = 460, and height 3 * 43 + 26 = 155, where the 26 comes
    // only with the 13-pixel English line. window gives left and top as a position but right and
    // bottom as width and height, and the bottom adds the 18-pixel caption.
    int w = 400 + 6 + 54, h = 3 * (16 + 27) + 26;
    EXPECT_EQ((1024 - w) / 2, out.window.left);
    EXPECT_EQ((768 - h) / 2, out.window.top);
    EXPECT_EQ(w, out.window.right);
    EXPECT_EQ(h + 18, out.window.bottom);
    EXPECT_EQ(0, out.pair);
    // The lone button is centred at (460 - 110) / 2 = 175 across and 155 - 54 = 101 down.
    EXPECT_EQ((w - 110) / 2, out.first.x);
    EXPECT_EQ(h - 54, out.first.y);
}

TEST(MessageLayout, ExtraWidthOnlyBelow81Bytes)
{
    MessageLayout at80, at81;
    MessageMetrics m80 = Metrics(0, 500, 80, { 0, 0 });
    MessageMetrics m81 = Metrics(0, 500, 81, { 0, 0 });
    LayoutMessageBox(&m80, &at80);
    LayoutMessageBox(&m81, &at81);
    EXPECT_EQ(500 + 6 + 54, at80.window.right);
    EXPECT_EQ(500 + 6, at81.window.right);
    EXPECT_EQ(3 * (16 + 27) + 18, at81.window.bottom) << "no English line, no English height";
}

TEST(MessageLayout, PairsAndTheMinimumWidth)
{
    for (int style : { 4, 1 }) {
        MessageMetrics m = Metrics(style, 50, 6, { 40, 13 });
        MessageLayout out;
        LayoutMessageBox(&m, &out);
        int w = 50 + 6 + 54, h = 3 * (16 + 27) + 26;
        EXPECT_EQ(1, out.pair);
        EXPECT_EQ(330, out.window.right) << "widened to three buttons";
        EXPECT_EQ((1024 - w) / 2, out.window.left) << "but still placed by the content width";
        // The pair is placed against the 110-wide content, not the widened 330. The first button
        // is at (110 - 256) / 2 = -73, the second is 146 further at 73, and both are at 155 - 40 =
        // 115.
        EXPECT_EQ((w - (7 * 110) / 3) / 2, out.first.x);
        EXPECT_EQ(out.first.x + (4 * 110) / 3, out.second.x);
        EXPECT_EQ(h - (3 * 27) / 2, out.first.y);
        EXPECT_EQ(out.first.y, out.second.y);
    }
    MessageMetrics ok = Metrics(0, 50, 6, { 0, 0 });
    MessageLayout out;
    LayoutMessageBox(&ok, &out);
    // A single OK button widens the window to 220, where a pair needs 330.
    EXPECT_EQ(220, out.window.right);
}

} // namespace
