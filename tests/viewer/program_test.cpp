/*
 * Runs the whole program, or its closing screen alone, on the virtual platform with scripted keys,
 * and checks what is left on the screen. Keys are queued before the call and each wait takes one.
 * When a wait finds the script empty, ScriptEnded is thrown and the screen stays as it was at that
 * wait, which is how a screen in mid-run is examined. A run with enough keys returns 0 and ends at
 * the farewell, which is checked cell by cell.
 */
#include "flow_support.hpp"

#include "devices/mouse.hpp"
#include "document/document.hpp"
#include "document/document_store.hpp"
#include "images/crunched_screen.hpp"
#include "images/images.hpp"
#include "platform/virtual_platform.hpp"
#include "viewer/program.hpp"

#include <array>
#include <cstring>

namespace vp = virtualPlatform;

namespace {

class ProgramTest : public ScratchDirTest {
  protected:
    void TearDown() override {
        useDocumentStore(docStore);
        ScratchDirTest::TearDown();
    }
};

void pushKeys(const std::vector<vp::ScriptKey>& keys) {
    for (vp::ScriptKey k : keys)
        vp::pushKey(k);
}

// The screen at the end of a run: row 1 holds the farewell in its colours on
// black, everything else is blank in light grey on black.
void expectFarewellScreen() {
    const std::string farewell = "Thanks for choosing QOR/Vantorell!";
    EXPECT_EQ(vp::rowText(1), farewell + std::string(80 - farewell.size(), ' '));
    // The text is 34 characters long: columns 1 to 20 hold the words up to the third space, 21 to
    // 24 one character each in its own colour, 25 to 34 the rest. Columns 35 to 80 are blank, but
    // their colour counts too.
    const struct {
        int from, to;
        uint8_t attr;
    } colours[] = {{1, 20, 0x0E},  {21, 21, 0x0C}, {22, 22, 0x0F}, {23, 23, 0x09},
                   {24, 24, 0x07}, {25, 34, 0x0B}, {35, 80, 0x07}};
    for (const auto& span : colours)
        for (int col = span.from; col <= span.to; ++col)
            EXPECT_EQ(vp::cellAttr(col, 1), span.attr) << "col " << col;
    for (int row = 2; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // ASSERT stops at the first wrong cell, where 1920 cells could otherwise each report.
            // It leaves this function only; the calling test goes on.
            ASSERT_EQ(vp::cellChar(col, row), ' ') << col << "," << row;
            ASSERT_EQ(vp::cellAttr(col, row), 0x07) << col << "," << row;
        }
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::normal);
    EXPECT_EQ(vp::cursorCol(), 1);
    EXPECT_EQ(vp::cursorRow(), 1);
}

using Cells = std::array<uint8_t, 2 * platform::screenColumns * platform::pcScreenRows>;

// The closing image as it comes out over a screen cleared to light grey.
Cells closingImageOverClearScreen() {
    platform::setOutputRegion(1, 1, platform::screenColumns, platform::screenRows());
    platform::setTextAttribute(0x07);
    platform::clearScreen();
    decodeCrunchedScreen(closingScreen, platform::screenBuffer(), closingScreenLength);
    // The image is copied out, since the code under test draws on the same buffer. A caller must
    // take it before setting up its own screen.
    Cells cells;
    std::memcpy(cells.data(), platform::screenBuffer(), cells.size());
    return cells;
}

bool screenShows(const Cells& expected) {
    return std::memcmp(platform::screenBuffer(), expected.data(), expected.size()) == 0;
}

} // namespace

TEST_F(ProgramTest, StartsWithTheCursorHiddenAtTheTitleScreen) {
    const std::vector<uint8_t> store = buildStore({"one", "two", "three"});
    useDocumentStore(store.data());
    EXPECT_THROW(runProgram(), vp::ScriptEnded);
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::hidden);
    EXPECT_EQ(vp::rowText(18, 30, 47), "Use our own viewer");
    EXPECT_EQ(lineCount, 3) << "the run has opened the document";
}

TEST_F(ProgramTest, RunsToTheFarewellEitherWay) {
    struct Case {
        const char* name;
        std::vector<vp::ScriptKey> keys;
        bool exports;
    };
    // The last key in each list ends the closing screen, and an export needs one more for its own
    // wait: Down and Enter choose it, the space ends its wait, k ends the closing screen. Up
    // reaches the export as Down does. Leaving the title screen still leads through the closing
    // screen.
    const std::vector<Case> cases = {
        {"viewer, left with Esc", {Key::enter, Key::pgDn, Key::esc, 'k'}, false},
        {"export", {Key::down, Key::enter, ' ', 'k'}, true},
        {"viewer, closing screen ended by an arrow", {Key::enter, Key::esc, Key::up}, false},
        {"export, closing screen ended by F1", {Key::up, Key::enter, 'x', Key::f1}, true},
        {"title screen left with q", {'q', 'k'}, false},
        {"title screen left with Esc", {Key::down, Key::esc, 'k'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp::reset();
        // An export in an earlier case leaves its file behind, which would hide whether this run
        // wrote one.
        std::filesystem::remove("ASCII.DOX");
        pushKeys(c.keys);

        EXPECT_EQ(runProgram(), 0);

        EXPECT_EQ(vp::keysLeft(), 0u);
        EXPECT_EQ(std::filesystem::exists("ASCII.DOX"), c.exports);
        expectFarewellScreen();
        EXPECT_EQ(vp::mouseCalls(), 0) << "no driver, so no driver call";
    }
}

TEST_F(ProgramTest, ClosingScreenWaitsForOneKey) {
    const Cells closing = closingImageOverClearScreen();
    // Junk on the screen, a small output region and another colour show that showExitScreen sets
    // these up itself and does not rely on what came before.
    std::memset(platform::screenBuffer(), 'X', 2 * platform::screenCells());
    platform::setOutputRegion(5, 5, 10, 10);
    platform::setTextAttribute(0x1E);

    EXPECT_THROW(showExitScreen(), vp::ScriptEnded);
    EXPECT_TRUE(screenShows(closing));
    for (int row = 22; row <= 25; ++row)
        EXPECT_EQ(vp::rowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(vp::textAttribute(), 0x07);

    vp::pushKey(Key::down);
    vp::pushText("z");
    EXPECT_EQ(showExitScreen(), Key::down);
    EXPECT_EQ(vp::keysLeft(), 1u);
    EXPECT_EQ(showExitScreen(), typedCharacter('z'));
}

TEST_F(ProgramTest, ExtendedKeyAtTheExportLeavesTheClosingScreenUp) {
    const Cells closing = closingImageOverClearScreen();
    // Right is the one press that the export's wait takes. Were an extended key counted as two,
    // its second half would end the closing screen and no ScriptEnded would be thrown.
    pushKeys({Key::down, Key::enter, Key::right});
    EXPECT_THROW(runProgram(), vp::ScriptEnded);
    EXPECT_TRUE(screenShows(closing));
}

TEST_F(ProgramTest, ExportThatCannotCreateItsFileEndsTheRun) {
    std::filesystem::create_directory("ASCII.DOX");
    pushKeys({Key::down, Key::enter, ' ', ' '});

    expectProcessEnd([] { runProgram(); }, 255);

    const std::string message = "ERROR: ASCII.DOX could not be created!";
    EXPECT_EQ(vp::rowText(1), message + std::string(80 - message.size(), ' '));
    for (int row = 2; row <= 25; ++row)
        EXPECT_EQ(vp::rowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(vp::keysLeft(), 2u) << "neither the export's nor the closing screen's wait ran";
}

TEST_F(ProgramTest, MouseSensitivityIsSetLastOnlyWithADriver) {
    struct Case {
        const char* name;
        std::vector<vp::ScriptKey> keys;
        int16_t resetStatus;
        std::vector<int16_t> speeds; // of every sensitivity call, in order
    };
    // The value 15 appears only where the viewer runs with a mouse present (status 1); 50 closes
    // each list, even where the driver reports no mouse.
    const std::vector<Case> cases = {
        {"viewer with a mouse", {Key::enter, Key::esc, ' '}, 1, {15, 50}},
        {"viewer, driver without a mouse", {Key::enter, Key::esc, ' '}, 0, {50}},
        {"export with a mouse", {Key::down, Key::enter, ' ', ' '}, 1, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp::reset();
        vp::setMouseDriver(true, c.resetStatus);
        pushKeys(c.keys);

        EXPECT_EQ(runProgram(), 0);

        std::vector<int16_t> speeds;
        for (const vp::Sensitivity& call : vp::sensitivityCalls()) {
            EXPECT_EQ(call.horizontal, call.vertical);
            EXPECT_EQ(call.threshold, call.vertical);
            speeds.push_back(call.vertical);
        }
        EXPECT_EQ(speeds, c.speeds);
        expectFarewellScreen();
    }
}
