/*
 * Drives the title screen's menu with scripted keys on the virtual platform and checks the
 * characters and colour attributes it leaves in the screen buffer. Keys are queued first, then the
 * menu runs until it either returns or asks for a key the script no longer has, which throws and
 * leaves the last drawn screen to be inspected. One test calls the bar drawing directly; the
 * others go through the menu, and those that loop over key sequences reset the platform before
 * each one.
 */
#include "flow_support.hpp"

#include "document/document.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/screen.hpp"
#include "viewer/start_menu.hpp"
#include "viewer/viewer.hpp"

#include <cstring>

namespace vp = virtualPlatform;

namespace {

// Runs the menu on these keys up to the point where the script runs dry.
void runMenuOn(const std::vector<vp::ScriptKey>& keys) {
    for (vp::ScriptKey k : keys)
        vp::pushKey(k);
    // Fresh states on each run, so nothing a chosen option does to them carries over into the next
    // case.
    ViewerState viewer;
    SearchState search;
    // The throw is the expected way out here: a menu that returned by itself would fail this
    // check. Keys that leave the menu therefore need a test that calls it directly.
    EXPECT_THROW(runStartMenu(viewer, search), vp::ScriptEnded);
}

// Columns 28 to 49 are the 22 cells of the bar. The first option's text fills columns 30 to 47, so
// the bar reaches two cells past it on either side.
std::vector<uint8_t> barAttrs(int row) {
    std::vector<uint8_t> attrs;
    for (int col = 28; col <= 49; ++col)
        attrs.push_back(vp::cellAttr(col, row));
    return attrs;
}

// The length has to equal the width barAttrs reads, or comparing the two vectors fails whatever
// the colours are.
std::vector<uint8_t> repeated(uint8_t attr) {
    return std::vector<uint8_t>(22, attr);
}

// The attributes a row of the title screen shows: count cells of each.
std::vector<uint8_t> spans(std::initializer_list<std::pair<int, uint8_t>> parts) {
    std::vector<uint8_t> attrs;
    for (const auto& [count, attr] : parts)
        attrs.insert(attrs.end(), count, attr);
    return attrs;
}

std::vector<uint8_t> rowAttrs(int row, int from, int to) {
    std::vector<uint8_t> attrs;
    for (int col = from; col <= to; ++col)
        attrs.push_back(vp::cellAttr(col, row));
    return attrs;
}

// Set-up runs once per test, not once per case, so the cases looped over inside one test share a
// directory and whatever files earlier cases left in it.
class StartMenuTest : public ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        openDocument();
    }
};

} // namespace

TEST_F(StartMenuTest, ColourBarSetsOnlyAttributes) {
    struct Case {
        int16_t col, row, count;
        int firstCell, cells; // linear cells expected to change
    };
    // The bar is counted in linear cells, not columns. From column 75 a count of 10 covers 75 to
    // 80 on row 3 and the first 4 cells of row 4. From column 71 of the last row only 10 of the 20
    // cells exist. Zero and negative counts change nothing.
    const std::vector<Case> cases = {
        {28, 18, 22, screenCell(28, 18), 22},
        {75, 3, 10, screenCell(75, 3), 10}, // runs on into the next row
        {5, 5, 0, 0, 0},
        {5, 5, -3, 0, 0},
        {71, 25, 20, screenCell(71, 25), 10}, // cells off the screen are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " x" << c.count);
        uint8_t* cells = platform::screenBuffer();
        // Each cell is a character byte followed by its attribute byte. The repeating alphabet
        // gives neighbouring cells different letters, so a write to a character byte or a shifted
        // one shows up.
        for (int i = 0; i < platform::screenCells(); ++i) {
            cells[2 * i] = static_cast<uint8_t>('A' + i % 26);
            cells[2 * i + 1] = 0x07;
        }
        colourBar(c.col, c.row, colour::white, colour::blue, c.count);
        for (int i = 0; i < platform::screenCells(); ++i) {
            const bool inBar = i >= c.firstCell && i < c.firstCell + c.cells;
            ASSERT_EQ(cells[2 * i + 1], inBar ? 0x1F : 0x07) << "cell " << i;
            ASSERT_EQ(cells[2 * i], 'A' + i % 26) << "cell " << i;
        }
    }
}

TEST_F(StartMenuTest, DrawsTheTitleScreenOverAClearedScreen) {
    uint8_t* cells = platform::screenBuffer();
    // Fills characters and attributes alike with a value the menu must replace. The small output
    // region set next would leave most of these cells standing if the clearing kept to it.
    std::memset(cells, 'X', 2 * platform::screenCells());
    platform::setOutputRegion(10, 10, 20, 20);
    platform::setTextAttribute(0x1E);

    runMenuOn({});

    // Background 0, the text colour kept, the whole screen cleared.
    EXPECT_EQ(vp::textAttribute(), 0x0E);
    // Rows 15, 16, 18 and 19 carry text and are checked below; rows 7 to 11 and 13 are not checked
    // by this test.
    for (int row : {1, 2, 3, 4, 5, 6, 12, 14, 17, 20, 21, 22, 23, 24, 25}) {
        EXPECT_EQ(vp::rowText(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(rowAttrs(row, 1, 80), spans({{80, 0x0E}})) << "row " << row;
    }

    const std::string question1 = "Do you want to read the documentation with our own viewer,";
    const std::string question2 = "or create an ASCII file of the DoX in your current dir?";
    EXPECT_EQ(vp::rowText(15, 1, 70), std::string(12, ' ') + question1);
    EXPECT_EQ(rowAttrs(15, 1, 70), spans({{12, 0x0C}, {58, 0x0F}}));
    EXPECT_EQ(vp::rowText(16, 1, 67), std::string(12, ' ') + question2);
    EXPECT_EQ(rowAttrs(16, 1, 67), spans({{67, 0x0F}}));
    EXPECT_EQ(vp::rowText(18, 1, 47), std::string(29, ' ') + "Use our own viewer");
    EXPECT_EQ(vp::rowText(18, 48, 49), "  ");
    // The first bar lies on row 18; row 19 keeps the image's colours.
    EXPECT_EQ(rowAttrs(18, 1, 49), spans({{27, 0x0F}, {22, 0x1F}}));
    EXPECT_EQ(vp::rowText(19, 1, 46), std::string(30, ' ') + "Create ASCII DoX");
    EXPECT_EQ(rowAttrs(19, 1, 49), spans({{30, 0x0F}, {16, 0x0C}, {3, 0x0E}}));
    EXPECT_EQ(vp::rowText(19, 47, 80), std::string(34, ' '));
}

TEST_F(StartMenuTest, UpAndDownMoveTheBarBetweenTheTwoOptions) {
    runMenuOn({});
    const std::string row18 = vp::rowText(18);
    const std::string row19 = vp::rowText(19);
    // Taken before any arrow key, while row 19 still has the image's mixed colours; no single
    // repeated attribute would match it.
    const std::vector<uint8_t> imageRow19 = barAttrs(19);

    const std::vector<vp::ScriptKey> ignored = {
        'a',      'h',       'P',       '5',     ' ',     Key::left, Key::right,    Key::home,
        Key::end, Key::pgUp, Key::pgDn, Key::f1, Key::f6, Key::del,  Key::backspace};
    struct Case {
        const char* name;
        std::vector<vp::ScriptKey> keys;
        bool secondSelected;
        bool firstPass; // row 19 still shows the image's own colours
    };
    // The same ignored keys are tried again with the bar on the second option, to show that they
    // do not move it back either.
    std::vector<vp::ScriptKey> downThenIgnored = {Key::down};
    downThenIgnored.insert(downThenIgnored.end(), ignored.begin(), ignored.end());
    const std::vector<Case> cases = {
        {"no key", {}, false, true},
        {"other keys only", ignored, false, true},
        {"down", {Key::down}, true, false},
        {"up", {Key::up}, true, false},
        {"down, down", {Key::down, Key::down}, false, false},
        {"up, down", {Key::up, Key::down}, false, false},
        {"down, other keys", downThenIgnored, true, false},
        {"down, down, up", {Key::down, Key::down, Key::up}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp::reset();
        runMenuOn(c.keys);
        const int selectedRow = c.secondSelected ? 19 : 18;
        const int otherRow = c.secondSelected ? 18 : 19;
        EXPECT_EQ(barAttrs(selectedRow), repeated(0x1F));
        // The first arrow key repaints the row the bar leaves in 0x0C, and that row does not get
        // its image colours back. After "down, down" the first option is selected again, yet row
        // 19 is now plain 0x0C.
        EXPECT_EQ(barAttrs(otherRow), c.firstPass ? imageRow19 : repeated(0x0C));
        EXPECT_EQ(vp::rowText(18), row18);
        EXPECT_EQ(vp::rowText(19), row19);
    }
}

TEST_F(StartMenuTest, EnterRunsTheChosenOption) {
    struct Case {
        const char* name;
        std::vector<vp::ScriptKey> keys;
        bool exports;
    };
    const std::vector<Case> cases = {
        {"enter at once", {Key::enter}, false},
        {"down, enter", {Key::down, Key::enter}, true},
        {"up, enter", {Key::up, Key::enter}, true},
        {"down, down, enter", {Key::down, Key::down, Key::enter}, false},
        {"up, down, enter", {Key::up, Key::down, Key::enter}, false},
        {"other keys, enter", {'a', Key::left, Key::f2, Key::enter}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp::reset();
        // An export from an earlier case would otherwise still be there and make a later viewer
        // case, such as "down, down, enter", look as if it had exported. Removing a file that does
        // not exist is no error.
        std::filesystem::remove("ASCII.DOX");

        // Each action stops at its first wait once the script is used up.
        runMenuOn(c.keys);

        EXPECT_EQ(std::filesystem::exists("ASCII.DOX"), c.exports);
        const std::string firstLine = documentLine(0);
        if (c.exports)
            EXPECT_EQ(vp::rowText(1, 1, 31), "Creating ASCII DoX... All Done!");
        else
            EXPECT_EQ(vp::rowText(4, 1, static_cast<int>(firstLine.size())), firstLine);
    }
}

// q and Esc leave the title screen with neither option run, wherever the
// bar stands.
TEST_F(StartMenuTest, QAndEscLeaveWithoutChoosing) {
    // The last two ways leave with the bar on the export option, where running the selected option
    // by mistake would create the file.
    const std::vector<std::vector<vp::ScriptKey>> ways = {
        {Key::esc}, {'q'}, {'Q'}, {Key::down, Key::esc}, {Key::down, 'q'}};
    for (const auto& keys : ways) {
        vp::reset();
        for (vp::ScriptKey k : keys)
            vp::pushKey(k);
        ViewerState viewer;
        SearchState search;
        // Called without runMenuOn because the menu must return here; running out of keys would
        // throw and fail the test.
        runStartMenu(viewer, search);
        EXPECT_EQ(vp::keysLeft(), 0u);
        EXPECT_FALSE(std::filesystem::exists("ASCII.DOX"));
        EXPECT_EQ(vp::rowText(18, 30, 47), "Use our own viewer"); // no viewer drawn over it
    }
}
