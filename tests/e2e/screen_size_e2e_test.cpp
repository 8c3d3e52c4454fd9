// docview in terminals of several sizes, and resized while it runs: the
// 80-column screen stands centred with the margins blank in the terminal's
// own colours, the pane takes every row under the status bar and shows
// exactly the lines it should, and "% Read" counts by the pane's height.
#include "harness/fixture_viewer.hpp"
#include "harness/pty_session.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Size {
    int columns, rows;
};

// The screen's first column and row on the terminal, less one.
int leftMargin(Size size) {
    return (size.columns - 80) / 2;
}

// The text of screen row `row` (columns 1 to 80), trailing blanks dropped.
std::string screenRowText(const e2e::PtySession& run, Size size, int row) {
    std::string text;
    for (int col = 1; col <= 80; ++col)
        text += run.cell(leftMargin(size) + col, row).glyph;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string fixtureLineUtf8(int line) {
    static const std::vector<std::string> lines = e2e::fixtureLines();
    std::string text;
    for (const char byte : lines[static_cast<size_t>(line)])
        text += cp437::utf8(cp437::toUnicode(static_cast<uint8_t>(byte)));
    return text;
}

// The margins beside the screen are blank, in the terminal's own colours.
void expectBlankMargins(const e2e::PtySession& run, Size size) {
    for (int row = 1; row <= size.rows; ++row)
        for (int col = 1; col <= size.columns; ++col) {
            if (col > leftMargin(size) && col <= leftMargin(size) + 80)
                continue;
            const e2e::Cell cell = run.cell(col, row);
            ASSERT_EQ(cell.glyph, " ") << "margin " << col << "," << row;
            ASSERT_EQ(cell.bg, -1) << "margin " << col << "," << row;
        }
}

// The viewer with the page from line `top`, every pane row in yellow on blue.
void expectViewer(const e2e::PtySession& run, Size size, int top, const std::string& percent) {
    EXPECT_EQ(screenRowText(run, size, 2).substr(0, 9), " Quit ESC") << run.screenText();
    std::string shown;
    for (int col = 77; col <= 79; ++col)
        shown += run.cell(leftMargin(size) + col, 2).glyph;
    EXPECT_EQ(shown, percent);
    for (int row = 4; row <= size.rows; ++row) {
        const int line = top + row - 4;
        ASSERT_LT(line, e2e::fixtureLineCount) << "row " << row;
        ASSERT_EQ(screenRowText(run, size, row), fixtureLineUtf8(line)) << "row " << row;
        const e2e::Cell cell = run.cell(leftMargin(size) + 80, row);
        ASSERT_EQ(cell.fg, 14) << "row " << row;
        ASSERT_EQ(cell.bg, 1) << "row " << row;
    }
    expectBlankMargins(run, size);
}

// One step of a run: a resize or input, then the page and percentage shown.
struct Step {
    std::optional<Size> resize;
    std::string input;
    int top;
    std::string percent;
};

struct SizeCase {
    const char* name;
    Size start;
    std::vector<Step> steps;
};

// 236 lines: the last full page starts at 236 - (rows - 3).
const SizeCase cases[] = {
    {"80x24", {80, 24}, {{{}, "", 0, "  9"}, {{}, std::string(e2e::keys::end), 215, "100"}}},
    {"80x25", {80, 25}, {{{}, "", 0, "  9"}, {{}, std::string(e2e::keys::end), 214, "100"}}},
    {"100x30", {100, 30}, {{{}, "", 0, " 11"}, {{}, std::string(e2e::keys::end), 209, "100"}}},
    {"200x60", {200, 60}, {{{}, "", 0, " 24"}, {{}, std::string(e2e::keys::end), 179, "100"}}},
    {"resized mid-document",
     {80, 25},
     {{{}, std::string(e2e::keys::pageDown), 22, " 18"},
      {Size{200, 60}, "", 22, " 33"},
      {{}, e2e::wheelDown(130, 59), 23, " 34"}, // over the screen's column 70
      {{}, e2e::wheelDown(30, 59), 23, " 34"},  // over the margin: not the screen's
      {{}, std::string(e2e::keys::end), 179, "100"},
      {Size{100, 30}, "", 179, " 87"},
      {Size{80, 24}, std::string(e2e::keys::up), 178, " 84"}}},
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
    return out << c.name;
}

class TerminalSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(TerminalSizes, ScreenCentredAndThePaneAsTallAsTheWindow) {
    const SizeCase& c = GetParam();
    e2e::PtySession run(e2e::fixtureViewer(), {.columns = c.start.columns, .rows = c.start.rows});
    ASSERT_TRUE(run.waitForText("Use our own viewer")) << run.screenText();
    run.waitQuiet();
    // The title image stands centred both ways.
    const int titleTop = c.start.rows > 25 ? (c.start.rows - 25) / 2 : 0;
    EXPECT_EQ(screenRowText(run, c.start, titleTop + 18),
              std::string(29, ' ') + "Use our own viewer")
        << run.screenText();
    expectBlankMargins(run, c.start);

    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("% Read"));
    Size size = c.start;
    for (const Step& step : c.steps) {
        if (step.resize) {
            size = *step.resize;
            run.resize(size.columns, size.rows);
        }
        run.send(step.input);
        run.waitQuiet();
        SCOPED_TRACE(testing::Message()
                     << size.columns << "x" << size.rows << ", top " << step.top);
        expectViewer(run, size, step.top, step.percent);
    }
}

// A scroll leaves its region, and where the terminal has them (libvterm
// does) its left and right margins, set for the next one. Every way the
// terminal is handed back sets them back to the whole terminal first.
TEST(ScrollRegion, EveryWayOutSetsTheWholeTerminalBack) {
    const std::pair<const char*, std::function<void(e2e::PtySession&)>> ways[] = {
        {"quit",
         [](e2e::PtySession& run) { run.send(e2e::keys::escape), run.waitQuiet(), run.send("k"); }},
        {"SIGTERM", [](e2e::PtySession& run) { run.signal(SIGTERM); }},
        {"Ctrl-Z", [](e2e::PtySession& run) { run.send(e2e::keys::ctrlZ); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        e2e::PtySession run(e2e::fixtureViewer(), {.columns = 200, .rows = 60});
        ASSERT_TRUE(run.waitForText("Use our own viewer"));
        run.send(e2e::keys::enter);
        ASSERT_TRUE(run.waitForText("% Read"));
        run.waitQuiet();
        for (int i = 0; i < 3; ++i) {
            run.send(e2e::keys::down);
            run.waitQuiet(e2e::Milliseconds(50));
        }
        expectViewer(run, {200, 60}, 3, " 25");
        const std::string& output = run.output();
        ASSERT_NE(output.find("\x1b[4;60r"), std::string::npos) << "the pane's region set";
        ASSERT_NE(output.find("\x1b[?69h\x1b[61;140s"), std::string::npos) << "and margins";
        const size_t before = output.size();
        leave(run);
        run.waitQuiet();
        const std::string after = output.substr(before);
        const size_t handedBack = after.find("\x1b[?1049l");
        ASSERT_NE(handedBack, std::string::npos);
        EXPECT_LT(after.find("\x1b[1;60r"), handedBack);
        EXPECT_LT(after.find("\x1b[?69l"), handedBack);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSizes, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
