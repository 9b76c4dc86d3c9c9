/*
 * Checks the viewer's geometry and text assembly. layoutPanes splits a window of given millimetre
 * width and height into text area, drawing pane, scroll bars and control boxes. textFontSize picks
 * the text size from the width, and composeViewText joins the heading lines with the document
 * sections in the order the view mode selects.
 */
#include "viewer/DocumentHeading.h"
#include "viewer/ViewerLayout.h"

#include <gtest/gtest.h>

using namespace tovrin::viewer;

TEST(ViewerLayout, PanesSplitTheWindowWithAMinimumDrawingPane)
{
    // The pane is half the window, never narrower than the control panel (105 mm).
    const struct {
        double width, pane, text;
    } cases[] = {{230, 115, 115}, {203, 105, 98}, {150, 105, 45}, {400, 200, 200}, {60, 105, 0}};
    // Worked cases: 203 halves to 101.5, below 105, so the pane takes 105 and the text 98; at 60
    // the pane still takes 105 and the text width clamps to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const PaneLayout l = layoutPanes(c.width, 190);
        EXPECT_DOUBLE_EQ(l.paneWidth, c.pane);
        EXPECT_DOUBLE_EQ(l.text.width(), c.text);
        EXPECT_DOUBLE_EQ(l.pane.right(), c.width);
        EXPECT_DOUBLE_EQ(l.pane.height(), 190);
    }
    // Pins the control positions for a 230 by 190 window, where the pane is 115 wide.
    const PaneLayout l = layoutPanes(230, 190);
    EXPECT_DOUBLE_EQ(l.panel.top(), 163);
    EXPECT_DOUBLE_EQ(l.vScroll.left(), 110.5);
    EXPECT_DOUBLE_EQ(l.vScroll.height(), 160.5);
    EXPECT_DOUBLE_EQ(l.hScroll.top(), 160.5);
    EXPECT_DOUBLE_EQ(l.hScroll.width(), 110.5);
    EXPECT_DOUBLE_EQ(l.needBox.left(), 67);
    EXPECT_DOUBLE_EQ(l.bookmarkBox.left(), 90);
    EXPECT_DOUBLE_EQ(l.needBox.top(), 155);
    EXPECT_DOUBLE_EQ(l.help.left(), 98);
    EXPECT_DOUBLE_EQ(l.server.left(), 80);
    // A very small window gives no negative sizes.
    const PaneLayout tiny = layoutPanes(10, 10);
    EXPECT_GE(tiny.vScroll.height(), 0);
    EXPECT_GE(tiny.text.width(), 0);
}

// The size steps from 10 to 11 between widths 170 and 171.
TEST(ViewerLayout, TextFontFollowsTheWidth)
{
    EXPECT_EQ(textFontSize(160), 10);
    EXPECT_EQ(textFontSize(170), 10);
    EXPECT_EQ(textFontSize(171), 11);
}

// Mode 2 puts the field section (slot 2) before the claims (slot 1) and mode 1 the reverse. Only
// the blank line of the empty class line is dropped; blank lines inside the sections stay.
TEST(ViewerLayout, TextOrderFollowsTheModeAndOnlyTheFirstBlankLineGoes)
{
    DocumentHeading h;
    h.NumberLine = QStringLiteral("N");
    h.PartiesLine = QStringLiteral("P");
    h.ClassLine = QString(); // an empty class line makes the first blank line
    h.TitleLine = QStringLiteral("T");
    std::array<QString, 6> t;
    t[1] = QStringLiteral("CLAIMS\r\n\r\n");
    t[2] = QStringLiteral("FIELD\r\n");
    t[3] = QStringLiteral("LIST");
    EXPECT_EQ(composeViewText(h, t, 2), QStringLiteral("N\r\nP\r\nT\r\nFIELD\r\nCLAIMS\r\n\r\n\r\nLIST"));
    EXPECT_EQ(composeViewText(h, t, 1), QStringLiteral("N\r\nP\r\nT\r\nCLAIMS\r\n\r\nFIELD\r\n\r\nLIST"));
}
