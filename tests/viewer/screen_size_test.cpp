// The viewer at every screen height: the pane takes every row under the
// status bar, and a new size lays everything out again at once, in the
// middle of a search or a print too. The title and closing screens stand
// centred.
#include "viewer_fixture.hpp"

#include "images/images.hpp"
#include "viewer/program.hpp"
#include "viewer/start_menu.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vp = virtualPlatform;

namespace {

TEST_F(ViewerTest, PaneTakesEveryRowUnderTheStatusBar) {
    const struct {
        int rows;
        int16_t pane, secondTop, endTop;
        const char* firstPercent;
    } sizes[] = {{24, 21, 21, 215, "  9"},
                 {25, 22, 22, 214, "  9"},
                 {30, 27, 27, 209, " 11"},
                 {60, 57, 57, 179, " 24"},
                 {200, 197, 39, 39, " 83"}}; // no second full page: PgDn goes to the end
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.rows << " rows");
        vp::setScreenRows(size.rows);
        runViewerOn({});
        EXPECT_EQ(pageRows(), size.pane);
        EXPECT_EQ(percent(), size.firstPercent);
        expectPage(0);
        runViewerOn({Key::pgDn});
        EXPECT_EQ(viewer.topLine, size.secondTop);
        runViewerOn({Key::end});
        EXPECT_EQ(viewer.topLine, size.endTop);
        EXPECT_EQ(percent(), "100");
        EXPECT_EQ(vp::rowText(size.rows), padded(documentLine(235)));
        runViewerOn({Key::end, Key::up});
        EXPECT_EQ(viewer.topLine, size.endTop - 1);
        expectPage(static_cast<int16_t>(size.endTop - 1));
    }
}

TEST_F(ViewerTest, NewSizeLaysTheViewerOutAgainWithAFullPage) {
    const struct {
        int from, to;
        std::vector<vp::ScriptKey> before, after;
        int16_t top;
        const char* percent;
    } cases[] = {
        {25, 60, {}, {}, 0, " 24"},
        {25, 60, {Key::end}, {}, 179, "100"}, // the grown page would run past the end
        {60, 24, {Key::end}, {}, 179, " 85"},
        {25, 24, {Key::pgDn}, {}, 22, " 18"},
        {24, 200, {Key::pgDn}, {}, 21, " 92"},
        {25, 60, {}, {Key::down}, 1, " 24"},
        {25, 60, {Key::end}, {Key::up, Key::pgDn}, 179, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " rows");
        vp::setScreenRows(c.from);
        for (vp::ScriptKey k : c.before)
            vp::pushKey(k);
        vp::pushResize(c.to);
        for (vp::ScriptKey k : c.after)
            vp::pushKey(k);
        runViewerOn({});
        ASSERT_EQ(platform::screenRows(), c.to);
        EXPECT_EQ(viewer.topLine, c.top);
        EXPECT_EQ(percent(), c.percent);
        EXPECT_EQ(vp::rowText(2, 1, 20), " Quit ESC\xB3Search F1\xB3");
        expectPage(c.top);
    }
}

// The cells of the pane not in its own colours, as row and column.
std::vector<std::pair<int, int>> markedCells() {
    std::vector<std::pair<int, int>> cells;
    for (int row = 4; row <= platform::screenRows(); ++row)
        for (int col = 1; col <= 80; ++col)
            if (vp::cellAttr(col, row) != 0x1E)
                cells.emplace_back(row, col);
    return cells;
}

// Resized while a found page is shown: the page again at the new size, a
// full one, its match marked, under the search's status line; Esc leaves the
// viewer on it.
TEST_F(ViewerTest, NewSizeInTheMiddleOfASearchRedrawsTheFoundPage) {
    const struct {
        const char* text;
        int16_t top;
    } cases[] = {{"Line 100", 88}, {"Line 230", 179}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool leave : {false, true}) {
            vp::setScreenRows(25);
            vp::pushKey(Key::f1);
            vp::pushText(c.text);
            vp::pushKeys({Key::enter, Key::enter}); // the text, then case as it is
            vp::pushResize(60);
            if (leave)
                vp::pushKey(Key::esc);
            runViewerOn({});
            if (leave) {
                EXPECT_EQ(viewer.topLine, c.top);
                EXPECT_EQ(vp::rowText(2, 1, 20), " Quit ESC\xB3Search F1\xB3");
                expectPage(c.top);
                continue;
            }
            EXPECT_EQ(vp::rowText(2, 1, 17), " [ SEARCH MODE ] ");
            const int matchRow = 4 + std::atoi(c.text + 5) - c.top;
            std::vector<std::pair<int, int>> marks;
            for (int col = 1; col <= 8; ++col)
                marks.emplace_back(matchRow, col);
            EXPECT_EQ(markedCells(), marks);
            for (int16_t r = 0; r < pageRows(); ++r)
                ASSERT_EQ(vp::rowText(4 + r), padded(documentLine(c.top + r))) << "row " << r;
        }
    }
}

// Resized while the search dialog is open: the page under it at the new
// size, the dialog as it was; Esc closes it onto the new page.
TEST_F(ViewerTest, NewSizeUnderTheSearchDialogKeepsTheDialog) {
    vp::pushKey(Key::pgDn);
    vp::pushKey(Key::f1);
    vp::pushText("ab");
    runViewerOn({});
    std::vector<std::string> dialog;
    for (int row = 10; row <= 16; ++row)
        dialog.push_back(vp::rowText(row, 21, 60));

    vp::pushKey(Key::pgDn);
    vp::pushKey(Key::f1);
    vp::pushText("ab");
    vp::pushResize(40);
    runViewerOn({});
    for (int row = 10; row <= 16; ++row)
        EXPECT_EQ(vp::rowText(row, 21, 60), dialog[static_cast<size_t>(row - 10)]);
    for (int row = 4; row <= 40; ++row) {
        if (row >= 10 && row <= 16)
            continue;
        EXPECT_EQ(vp::rowText(row), padded(documentLine(static_cast<int16_t>(18 + row))));
    }
    EXPECT_EQ(percent(), " 25"); // (22 + 36) x 100 / 235
}

// Resized at the end of the document while a search waits at its dialog or
// at its end notice: the grown page at the end starts further up, and the
// viewer goes on from there with a full page.
TEST_F(ViewerTest, NewSizeDuringASearchThatEndsWhereItBeganLeavesAFullPage) {
    // Each search looks for "Line 9" (End, then 9 after the text kept from
    // before) from the last page on, where no line has it; Esc closes the
    // dialog or the end notice.
    const struct {
        const char* name;
        std::vector<vp::ScriptKey> before, after; // the keys around the resize
    } cases[] = {
        {"dialog left", {Key::f1}, {Key::esc}},
        {"resized at the dialog", {Key::f1}, {Key::end, '9', Key::enter, Key::enter, Key::esc}},
        {"resized at the end notice", {Key::f1, Key::end, '9', Key::enter, Key::enter}, {Key::esc}},
        {"again, resized at the end notice",
         {Key::f1, Key::end, '9', Key::enter, Key::enter, Key::esc, 'n'},
         {Key::esc}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        search = SearchState{};
        std::strcpy(search.text, "Line ");
        vp::setScreenRows(25);
        vp::pushKey(Key::end);
        for (vp::ScriptKey k : c.before)
            vp::pushKey(k);
        vp::pushResize(60);
        for (vp::ScriptKey k : c.after)
            vp::pushKey(k);
        runViewerOn({});
        EXPECT_EQ(viewer.topLine, 179);
        EXPECT_EQ(percent(), "100");
        EXPECT_EQ(vp::rowText(2, 1, 20), " Quit ESC\xB3Search F1\xB3");
        expectPage(179);
    }
}

// A print under way when the size changes: the page under the notice is laid
// out again (here a page further up, the grown page at the end being a full
// one), and the notice closes onto it.
TEST_F(ViewerTest, NewSizeWhilePrintingLeavesTheNewPageWhenTheNoticeCloses) {
    vp::pushKey(Key::end);
    vp::pushKey(Key::f2);
    vp::pushResize(60);
    runViewerOn({});
    EXPECT_EQ(vp::printerJobsEnded(), 1);
    EXPECT_EQ(viewer.topLine, 179);
    expectPage(179);
}

// The title and closing images at every height: centred, blank around them;
// at 24 rows without their last row.
void expectCentredImage(const std::vector<std::string>& image, int top, const char* name) {
    const int rows = platform::screenRows();
    for (int row = 1; row <= rows; ++row) {
        SCOPED_TRACE(testing::Message() << name << " at " << rows << " rows, row " << row);
        const int imageRow = row - top + 1;
        if (imageRow >= 1 && imageRow <= 25) {
            EXPECT_EQ(vp::rowText(row), image[static_cast<size_t>(imageRow - 1)]);
            continue;
        }
        EXPECT_EQ(vp::rowText(row), std::string(80, ' '));
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(vp::cellAttr(col, row) & 0x70, 0) << "col " << col;
    }
}

std::vector<std::string> imageRows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row)
        rows.push_back(vp::rowText(row));
    return rows;
}

class CentredImages : public ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        openDocument();
    }
    void showTitle() {
        ViewerState viewer;
        SearchState search;
        EXPECT_THROW(runStartMenu(viewer, search), vp::ScriptEnded);
    }
    void showClosing() {
        vp::pushKey('x');
        showExitScreen();
    }
};

TEST_F(CentredImages, StandInTheMiddleOfEveryHeight) {
    showTitle();
    const std::vector<std::string> title = imageRows();
    showClosing();
    const std::vector<std::string> closing = imageRows();
    for (const std::string& lastRow : {title[24], closing[24]})
        EXPECT_TRUE(
            std::none_of(lastRow.begin(), lastRow.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            << "the row a 24-row screen leaves off holds no text: " << lastRow;
    const struct {
        int rows, top;
    } sizes[] = {{24, 1}, {25, 1}, {26, 1}, {27, 2}, {60, 18}, {200, 88}};
    for (const auto& size : sizes) {
        vp::setScreenRows(size.rows);
        showTitle();
        expectCentredImage(title, size.top, "title");
        EXPECT_EQ(vp::cellAttr(28, size.top + 17), 0x1F) << "the bar on the first option";
        showClosing();
        expectCentredImage(closing, size.top, "closing");
    }
}

TEST_F(CentredImages, NewSizeDrawsThemAgainWhereTheyNowBelong) {
    showTitle();
    const std::vector<std::string> title = imageRows();
    showClosing();
    const std::vector<std::string> closing = imageRows();

    vp::pushKey(Key::down);
    vp::pushResize(60);
    showTitle();
    expectCentredImage(title, 18, "title");
    EXPECT_EQ(vp::cellAttr(28, 35), 0x0C) << "the first option left";
    EXPECT_EQ(vp::cellAttr(28, 36), 0x1F) << "the bar on the second option";

    vp::pushResize(24);
    showClosing();
    expectCentredImage(closing, 1, "closing");
}

} // namespace
