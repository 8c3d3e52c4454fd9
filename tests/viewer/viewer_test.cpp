#include "viewer_fixture.hpp"

namespace vp = virtualPlatform;

namespace {

// What the normal status line shows, before the percentage is written over
// columns 77 to 79.
const std::string statusLine = " Quit ESC\xB3Search F1\xB3Print F2\xB3 Scroll "
                               "[Mouse \x18 \x19 PgUp-PgDn Home-End] \xB3% Read     ";

// The ranges count columns from 1 and the vector from 0, hence col - 1. They cover the key names
// in statusLine: ESC in columns 7 to 9, F1 in 18 and 19, F2 in 27 and 28, the bracketed scroll
// keys in 38 to 67.
std::vector<uint8_t> statusAttrs() {
    std::vector<uint8_t> attrs(80, 0x70);
    for (auto [from, to] : {std::pair{7, 9}, {18, 19}, {27, 28}, {38, 67}})
        for (int col = from; col <= to; ++col)
            attrs[col - 1] = 0x74;
    return attrs;
}

// readPercent must be exactly three characters, padded on the left: it replaces index 76 to 78,
// which is columns 77 to 79, and any other length would change the width of the expected row.
void expectNormalStatus(const std::string& readPercent) {
    std::string expected = statusLine;
    expected.replace(76, 3, readPercent);
    EXPECT_EQ(vp::rowText(2), expected);
    EXPECT_EQ(rowAttrs(2), statusAttrs());
}

TEST_F(ViewerTest, EntryShowsStatusBarFirstPageAndPercentage) {
    ASSERT_EQ(lastLine, 235);
    ASSERT_EQ(pageRows(), 22);
    // Without keys the script ends at the first wait for input, so the checks below see the
    // opening screen.
    runViewerOn({});
    EXPECT_EQ(vp::rowText(1), std::string(80, '\xDF'));
    EXPECT_EQ(rowAttrs(1), std::vector<uint8_t>(80, 0x7F));
    EXPECT_EQ(vp::rowText(3), std::string(80, '\xDC'));
    EXPECT_EQ(rowAttrs(3), std::vector<uint8_t>(80, 0x78));
    expectNormalStatus("  9");
    expectPage(0);
    EXPECT_EQ(vp::textAttribute(), 0x70);
}

TEST_F(ViewerTest, PageDownStopsAtTheLastFullPage) {
    // The top grows by 22 until 236 - 22 = 214. The percentage is the bottom line's number over
    // lastLine: after two presses (44 + 21) / 235 = 27.66, shown as 28.
    const struct {
        int presses;
        int16_t top;
        const char* percent;
    } stops[] = {{1, 22, " 18"},  {2, 44, " 28"},   {3, 66, " 37"},  {4, 88, " 46"},
                 {5, 110, " 56"}, {6, 132, " 65"},  {7, 154, " 74"}, {8, 176, " 84"},
                 {9, 198, " 93"}, {10, 214, "100"}, {11, 214, "100"}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(testing::Message() << stop.presses << " x PgDn");
        for (int i = 0; i < stop.presses; ++i)
            vp::pushKey(Key::pgDn);
        runViewerOn({});
        EXPECT_EQ(viewer.topLine, stop.top);
        EXPECT_EQ(percent(), stop.percent);
        expectPage(stop.top);
    }
}

TEST_F(ViewerTest, PageUpStopsAtLineZero) {
    // Counted back from 214 in steps of 22: nine presses reach 214 - 198 = 16, and the tenth, with
    // fewer than 22 lines left above, stops at 0.
    const int16_t stops[] = {192, 170, 148, 126, 104, 82, 60, 38, 16, 0, 0};
    int presses = 0;
    for (int16_t top : stops) {
        SCOPED_TRACE(testing::Message() << "PgUp " << ++presses);
        vp::pushKey(Key::end);
        for (int i = 0; i < presses; ++i)
            vp::pushKey(Key::pgUp);
        runViewerOn({});
        EXPECT_EQ(viewer.topLine, top);
        expectPage(top);
    }
}

TEST_F(ViewerTest, EndAndHomeJumpToEitherEnd) {
    runViewerOn({Key::pgDn, Key::down, Key::end});
    EXPECT_EQ(viewer.topLine, 214);
    EXPECT_EQ(percent(), "100");
    expectPage(214);
    runViewerOn({Key::end, Key::home});
    EXPECT_EQ(viewer.topLine, 0);
    EXPECT_EQ(percent(), "  9");
    expectPage(0);
}

TEST_F(ViewerTest, KeysThatWouldLeaveTheDocumentDoNothing) {
    runViewerOn({Key::home, Key::up, Key::pgUp});
    EXPECT_EQ(viewer.topLine, 0);
    EXPECT_EQ(percent(), "  9");
    expectPage(0);

    // Mouse readings are queued before the run because runViewerOn comes back only when the script
    // is used up.
    vp::setMouseDriver(true, 1);
    vp::pushMouse(0); // nothing on the first turn: End is read
    vp::pushMouse(3); // downward, at the bottom
    runViewerOn({Key::end, Key::down, Key::pgDn});
    EXPECT_EQ(viewer.topLine, 214);
    EXPECT_EQ(percent(), "100");
    expectPage(214);
}

TEST_F(ViewerTest, DownAndUpScrollOneLine) {
    runViewerOn({Key::down});
    EXPECT_EQ(viewer.topLine, 1);
    EXPECT_EQ(percent(), "  9");
    expectPage(1);
    EXPECT_EQ(vp::rowText(25), padded(documentLine(22)));

    // From top 213 the bottom line is 234, and 234 / 235 rounds up to 100 although one line is
    // still below the pane.
    runViewerOn({Key::end, Key::up});
    EXPECT_EQ(viewer.topLine, 213);
    EXPECT_EQ(percent(), "100"); // 99.57
    expectPage(213);
    runViewerOn({Key::end, Key::up, Key::down});
    EXPECT_EQ(viewer.topLine, 214);
}

// A one-line scroll moves the cells of the pane: a mark in the pane moves
// with them, where a redraw would remove it.
TEST_F(ViewerTest, OneLineScrollMovesThePaneCells) {
    drawPage(viewer.windows.pane, 0);
    vp::pushKey(Key::down);
    // The mark changes only the background, so 0x1E becomes 0x4E. Scrolling down carries it from
    // row 10 to row 9, and scrolling up brings it back.
    ScreenWindow.recolour(10, 10, 4, 3);
    scrollPageDown(viewer.windows.pane, 1);
    EXPECT_EQ(vp::cellAttr(10, 9), 0x4E);
    EXPECT_EQ(vp::cellAttr(10, 10), 0x1E);
    scrollPageUp(viewer.windows.pane, 0);
    EXPECT_EQ(vp::cellAttr(10, 10), 0x4E);
    EXPECT_EQ(vp::rowText(4), padded(documentLine(0)));
    EXPECT_EQ(vp::rowText(25), padded(documentLine(21)));
}

TEST_F(ViewerTest, OtherKeysDoNothing) {
    // PgDn comes first so that the page has room on both sides and an unwanted move in either
    // direction would show.
    runViewerOn({Key::pgDn, 'a', 'Z', Key::enter, Key::left, Key::right, Key::del, Key::f3,
                 Key::f10, Key::ctrlX, Key::backspace});
    EXPECT_EQ(viewer.topLine, 22);
    EXPECT_EQ(percent(), " 18");
    expectPage(22);
    EXPECT_EQ(vp::bells(), 0);
}

TEST_F(ViewerTest, EscLeavesTheLoopWhereItStands) {
    vp::pushKey(Key::pgDn);
    vp::pushKey(Key::esc);
    // Called directly because Esc must make runViewer return; a ScriptEnded here would fail the
    // test.
    runViewer(viewer, search);
    EXPECT_EQ(viewer.topLine, 22);
    EXPECT_EQ(vp::keysLeft(), 0u);
}

TEST_F(ViewerTest, MouseScrollsLineByLineOnceFound) {
    vp::setMouseDriver(true, 1);
    vp::pushMouse(0); // the reading of the first turn: nothing yet
    // Only the sign of a reading counts, not its size: 40, 2, -1 and 1 move the top to 1, 2, 1 and
    // 2.
    vp::pushMouse(40);
    vp::pushMouse(2);
    vp::pushMouse(-1);
    vp::pushMouse(1);
    EXPECT_THROW(runViewer(viewer, search), vp::ScriptEnded);
    EXPECT_EQ(viewer.mouseActive, true);
    ASSERT_EQ(vp::sensitivityCalls().size(), 1u);
    EXPECT_EQ(vp::sensitivityCalls()[0].vertical, 15);
    EXPECT_EQ(vp::sensitivityCalls()[0].threshold, 15);
    EXPECT_EQ(viewer.topLine, 2);
    expectPage(2);
}

TEST_F(ViewerTest, WithoutMouseDriverTheViewerNeverCallsIt) {
    // This reading must stay unused: the top ends at 1 + 22 = 23, from the keys alone.
    vp::pushMouse(5);
    runViewerOn({Key::down, Key::pgDn});
    EXPECT_EQ(viewer.mouseActive, false);
    EXPECT_EQ(vp::mouseCalls(), 0);
    EXPECT_EQ(viewer.topLine, 23);

    vp::setMouseDriver(true, 0); // a driver, but no mouse
    runViewerOn({Key::down});
    EXPECT_EQ(viewer.mouseActive, false);
    // The count was still 0 after the first run, so this one call is the viewer finding that there
    // is no mouse; it sets no sensitivity and reads no movement after it.
    EXPECT_EQ(vp::mouseCalls(), 1);
    EXPECT_TRUE(vp::sensitivityCalls().empty());
}

TEST_F(ViewerTest, PrintingReturnsToTheUnchangedPage) {
    runViewerOn({Key::pgDn});
    const std::vector<uint8_t> before = snapshot();

    vp::pushKey(Key::pgDn);
    runViewerOn({Key::f2});
    EXPECT_EQ(vp::printerJobsEnded(), 1);
    EXPECT_GT(vp::printerBytes().size(), 236u * 2);
    EXPECT_EQ(viewer.topLine, 22);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ViewerTest, SearchLeftAtItsDialogReturnsToTheSamePage) {
    // The dialog must take the Esc itself. If it reached the viewer, runViewer would return and
    // the expected ScriptEnded would be missing.
    runViewerOn({Key::pgDn, Key::f1, Key::esc});
    EXPECT_EQ(viewer.topLine, 22);
    expectNormalStatus(" 18");
    expectPage(22);
}

TEST_F(ViewerTest, ShortDocumentsFitAndDoNotMove) {
    // The sizes run from no line at all to 22, which fills the pane exactly; one line more could
    // scroll.
    const std::vector<std::vector<std::string>> documents = {{},
                                                             {"only line"},
                                                             {"one", "two"},
                                                             std::vector<std::string>(21, "row"),
                                                             std::vector<std::string>(22, "row")};
    for (const auto& lines : documents) {
        SCOPED_TRACE(testing::Message() << lines.size() << " lines");
        useLines(lines);
        // What the start menu left on the screen.
        for (int row = 4; row <= 25; ++row)
            ScreenWindow.writeColoured(std::string(80, '#').c_str(), 1, row, 15, 4);
        // None of these keys may move the page, and rows below the text must come out blank in the
        // pane's colours instead of keeping the red filling.
        runViewerOn({Key::pgDn, Key::down, Key::end, Key::up, Key::pgUp, Key::home});
        EXPECT_EQ(viewer.topLine, 0);
        EXPECT_EQ(percent(), "100");
        for (int row = 4; row <= 25; ++row) {
            const size_t line = static_cast<size_t>(row - 4);
            EXPECT_EQ(vp::rowText(row), padded(line < lines.size() ? lines[line] : ""));
            EXPECT_EQ(rowAttrs(row), std::vector<uint8_t>(80, 0x1E)) << "row " << row;
        }
    }
}

TEST_F(ViewerTest, PercentageIsRoundedIntoThreeColumns) {
    // Exact halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 12.5 gives 12, while
    // anything above the half, such as 12.5000001, rounds up.
    const struct {
        double value;
        const char* shown;
    } cases[] = {{8.936, "  9"}, {0.4, "  0"}, {99.57, "100"}, {100.0, "100"},
                 {0.5, "  0"},   {1.5, "  2"}, {12.5, " 12"},  {12.5000001, " 13"}};
    for (const auto& c : cases) {
        showReadPercent(viewer.windows.statusBar, c.value);
        EXPECT_EQ(percent(), c.shown);
        EXPECT_EQ(rowAttrs(2, 77, 79), std::vector<uint8_t>(3, 0x70));
    }
}

} // namespace

// Each pager key does what the status bar's key does: the same page, the
// same status line; q leaves as Esc does, and / opens the search.
TEST_F(ViewerTest, PagerKeysStandForTheStatusBarKeys) {
    const auto screenAfter = [this](std::initializer_list<vp::ScriptKey> keys) {
        // Both runs of a pair start from a reset platform, so nothing left by the earlier one can
        // make them equal or different.
        vp::reset();
        runViewerOn(keys);
        std::string rows;
        for (int row = 1; row <= 25; ++row)
            rows += vp::rowText(row) + "\n";
        // The rows are needed beside topLine because a search dialog shows on the screen even
        // where the top line stays put.
        return std::pair{viewer.topLine, rows};
    };
    const std::pair<char, Key> pairs[] = {{'j', Key::down}, {'k', Key::up},   {' ', Key::pgDn},
                                          {'b', Key::pgUp}, {'g', Key::home}, {'G', Key::end},
                                          {'/', Key::f1}};
    for (const auto& [pager, standard] : pairs) {
        SCOPED_TRACE(static_cast<char>(pager));
        // From a page in the middle, so that every key has somewhere to go.
        const auto expected = screenAfter({Key::pgDn, Key::pgDn, standard});
        EXPECT_EQ(screenAfter({Key::pgDn, Key::pgDn, pager}), expected);
        EXPECT_NE(screenAfter({Key::pgDn, Key::pgDn}), expected);
    }
    vp::reset();
    vp::pushText("q");
    runViewer(viewer, search); // returns: q left the viewer
    EXPECT_EQ(vp::keysLeft(), 0u);
}

// h lists the keys over the page; the key that closes the list does
// nothing else, and the page comes back as it was.
TEST_F(ViewerTest, HelpListsTheKeysUntilAKey) {
    runViewerOn({Key::pgDn});
    const std::vector<uint8_t> page = snapshot();
    // The script runs dry while the list is open, which leaves it on the screen for the checks
    // below.
    runViewerOn({Key::pgDn, 'h'});
    // The part read starts at column 10 and is 62 wide, so an 18-character title at offset 22 is
    // centred, from column 32.
    EXPECT_EQ(vp::rowText(5, 10, 71).find("Keys of the viewer"), 22u);
    for (const char* shown : {"PgUp PgDn b Space", "Ctrl-L", "the last search again", "Esc q",
                              "Any key closes this list."}) {
        EXPECT_NE(vp::screenText().find(shown), std::string::npos) << shown;
    }
    // q would leave the viewer if it were passed on after closing the list, and then no
    // ScriptEnded would come.
    runViewerOn({Key::pgDn, 'h', 'q'});
    EXPECT_EQ(snapshot(), page);
    EXPECT_EQ(viewer.topLine, 22);
}

// Ctrl-L asks the display to show the whole screen anew and changes no cell.
TEST_F(ViewerTest, CtrlLRepaintsTheWholeScreen) {
    runViewerOn({Key::pgDn});
    const std::vector<uint8_t> page = snapshot();
    // Taken after the first run, so that only the repaint caused by Ctrl-L is counted.
    const int before = vp::repaints();
    runViewerOn({Key::pgDn, Key::ctrlL});
    EXPECT_EQ(vp::repaints(), before + 1);
    EXPECT_EQ(snapshot(), page);
}
