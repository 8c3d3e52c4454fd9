// Random sequences of frames replayed through libvterm, a real terminal
// emulator: after every frame it must show exactly the cells and the cursor
// that were asked for, centred in a wider terminal with the rest blank in
// the terminal's own colours, and no frame may be longer than clearing the
// screen and drawing it whole in the plainest way. Each terminal is one from the system's terminal
// descriptions, or one of them with controls taken away or flags added:
// the controls are a record of strings, so a test can leave out what it
// likes without writing a description of its own.
#include "described_terminal.hpp"
#include "platform/cp437.hpp"
#include "platform/terminal/colours.hpp"
#include "platform/terminal/frame.hpp"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <sstream>
#include <vterm.h>

namespace terminal {
namespace {

constexpr int screenColumns = 80;
// A screen of controls.screenRows rows.
using Cells = std::vector<uint8_t>;

uint8_t* cellAt(Cells& cells, int col, int row) {
    const int index = 2 * ((row - 1) * screenColumns + (col - 1));
    return &cells[static_cast<size_t>(index)];
}

// ---- The emulator --------------------------------------------------------------

class Emulator {
  public:
    Emulator(int height, int width) : vt(vterm_new(height, width)) {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        callbacks.settermprop = &Emulator::setTermProp;
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~Emulator() { vterm_free(vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) {
        vterm_input_write(vt, bytes.data(), bytes.size());
        char replies[256];
        while (vterm_output_read(vt, replies, sizeof replies) > 0) {
        }
    }

    VTermScreenCell cell(int col, int row) const {
        VTermScreenCell raw{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &raw);
        return raw;
    }

    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
        return pos;
    }

    bool cursorVisible = true;

  private:
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Emulator*>(user)->cursorVisible = value->boolean;
        return 1;
    }

    VTerm* vt;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};
};

int colourIndex(const VTermColor& colour) {
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

// What differs between the emulator's cell and the PC cell, or "". A blank
// shows no glyph, so its bold and blink do not count.
std::string difference(const VTermScreenCell& shown, const uint8_t* wanted, int colours) {
    const char32_t glyph = cp437::toUnicode(wanted[0]);
    const char32_t shownGlyph = shown.chars[0] == 0 ? U' ' : shown.chars[0];
    int fg = colours::ansiOfPc(wanted[1] & 0x0F);
    const int bg = colours::ansiOfPc((wanted[1] >> 4) & 0x07);
    const bool bold = colours < 16 && (fg & 8) != 0;
    if (bold)
        fg &= 7;
    const bool blank = glyph == U' ';
    std::ostringstream out;
    // A full block that does not blink may be a blank in its colour.
    if (glyph == U'\u2588' && shownGlyph == U' ' && (wanted[1] & 0x80) == 0) {
        const int solid = colours::ansiOfPc(wanted[1] & 0x0F);
        if (colourIndex(shown.bg) != solid)
            out << "bg " << colourIndex(shown.bg) << " for a full block of " << solid << "; ";
        return out.str();
    }
    if (shownGlyph != glyph)
        out << "glyph U+" << std::hex << static_cast<uint32_t>(shownGlyph) << " for U+"
            << static_cast<uint32_t>(glyph) << std::dec << "; ";
    if (colourIndex(shown.fg) != fg)
        out << "fg " << colourIndex(shown.fg) << " for " << fg << "; ";
    if (colourIndex(shown.bg) != bg)
        out << "bg " << colourIndex(shown.bg) << " for " << bg << "; ";
    if (!blank && (shown.attrs.bold != 0) != bold)
        out << "bold " << shown.attrs.bold << "; ";
    if (!blank && (shown.attrs.blink != 0) != ((wanted[1] & 0x80) != 0))
        out << "blink " << shown.attrs.blink << "; ";
    return out.str();
}

// The screen stands centred in a wider terminal.
int leftMargin(const Controls& controls) {
    return (controls.columns - screenColumns) / 2;
}

// The first cell the emulator shows wrong, described, or "".
std::string firstWrongCell(const Emulator& emulator, Cells& cells, const Controls& controls) {
    const int left = leftMargin(controls);
    for (int row = 1; row <= controls.screenRows; ++row)
        for (int col = 1; col <= screenColumns; ++col)
            if (const std::string wrong = difference(emulator.cell(left + col, row),
                                                     cellAt(cells, col, row), controls.colours);
                !wrong.empty())
                return "cell " + std::to_string(col) + "," + std::to_string(row) + ": " + wrong;
    // Around the screen, a bigger terminal stays blank in its own colours.
    for (int row = 1; row <= controls.rows; ++row)
        for (int col = 1; col <= controls.columns; ++col) {
            if (row <= controls.screenRows && col > left && col <= left + screenColumns)
                continue;
            const VTermScreenCell cell = emulator.cell(col, row);
            if ((cell.chars[0] != 0 && cell.chars[0] != U' ') ||
                !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
                return "margin cell " + std::to_string(col) + "," + std::to_string(row);
        }
    return {};
}

// ---- Random frames ---------------------------------------------------------------

class Scenes {
  public:
    Scenes(unsigned seed, int rows) : random(seed), rows(rows) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Mostly the few colours of a real screen, some of them blinking or
    // bright, now and then any.
    uint8_t attribute() {
        constexpr std::array<uint8_t, 7> usual = {0x1E, 0x70, 0x14, 0x07, 0x9E, 0x4F, 0x0A};
        return number(0, 9) == 0 ? static_cast<uint8_t>(number(0, 255))
                                 : usual[static_cast<size_t>(number(0, usual.size() - 1))];
    }

    uint8_t glyph() {
        switch (number(0, 9)) {
        case 0:
            return static_cast<uint8_t>(number(0, 255));
        case 1:
            return 0xC4; // a box line
        case 2:
        case 3:
            return ' ';
        default:
            return static_cast<uint8_t>(number('a', 'z'));
        }
    }

    // A line of text: words in one colour, the rest blank.
    void line(Cells& cells, int row) {
        const uint8_t colour = attribute();
        const int length = number(0, screenColumns);
        for (int col = 1; col <= screenColumns; ++col) {
            uint8_t* cell = cellAt(cells, col, row);
            cell[0] = col <= length ? glyph() : ' ';
            cell[1] = colour;
        }
    }

    void change(Cells& cells, Wanted& wanted) {
        for (int step = number(1, 4); step > 0; --step)
            switch (number(0, 4)) {
            case 0:
                moveBand(cells);
                break;
            case 1:
                for (int n = number(1, 20); n > 0; --n) {
                    uint8_t* cell = cellAt(cells, number(1, screenColumns), number(1, rows));
                    cell[0] = glyph();
                    cell[1] = attribute();
                }
                break;
            case 2: {
                const int row = number(1, rows), first = number(1, screenColumns);
                const uint8_t colour = attribute();
                for (int col = first; col <= std::min(screenColumns, first + number(0, 20)); ++col)
                    cellAt(cells, col, row)[1] = colour;
                break;
            }
            case 3:
                line(cells, number(1, rows));
                break;
            default:
                wanted.cursorVisible = number(0, 1) == 1;
                wanted.cursorCol = number(1, screenColumns);
                wanted.cursorRow = number(1, rows);
            }
    }

  private:
    // Rows top to bottom move up or down by 1 to 3; new lines come in.
    void moveBand(Cells& cells) {
        const int top = number(1, rows - 1), bottom = number(top + 1, rows);
        const int distance = std::min(number(1, 3), bottom - top);
        const bool up = number(0, 1) == 1;
        Cells before = cells;
        for (int row = top; row <= bottom; ++row) {
            const int from = up ? row + distance : row - distance;
            if (from < top || from > bottom)
                line(cells, row);
            else
                std::copy_n(cellAt(before, 1, from), 2 * screenColumns, cellAt(cells, 1, row));
        }
    }

    std::mt19937 random;
    int rows;
};

// ---- The terminals -----------------------------------------------------------------

struct TerminalCase {
    const char* name;
    std::function<Controls()> controls;
};

std::ostream& operator<<(std::ostream& out, const TerminalCase& terminal) {
    return out << terminal.name;
}

Controls withoutScrolling() {
    Controls c = describedTerminal("xterm-256color");
    c.deleteLine = c.insertLine = c.wholeRegion = "";
    c.deleteLines.format = c.insertLines.format = c.scrollRegion.format = "";
    return c;
}

Controls keepingLinesBeyond() {
    Controls c = describedTerminal("xterm-256color");
    c.keepsAbove = c.keepsBelow = true;
    return c;
}

const TerminalCase terminals[] = {
    {"xterm_256color", [] { return describedTerminal("xterm-256color"); }},
    {"linux", [] { return describedTerminal("linux"); }},
    {"screen_256color", [] { return describedTerminal("screen-256color"); }},
    {"xterm_without_csr_il_dl", withoutScrolling},
    {"xterm_keeping_lines_beyond", keepingLinesBeyond},
    // A screen shorter than the terminal, as on one taller than the screen
    // can be, and narrower, centred.
    {"xterm_100_x_30",
     [] {
         Controls c = describedTerminal("xterm-256color", 30, 100);
         c.screenRows = 25;
         return c;
     }},
    {"xterm_200_x_60", [] { return describedTerminal("xterm-256color", 60, 200); }},
    // Left and right margins kept on the screen's columns across frames.
    {"xterm_200_x_60_with_margins",
     [] { return describedTerminal("xterm-256color", 60, 200, true); }},
    {"xterm_101_x_30_with_margins",
     [] {
         Controls c = describedTerminal("xterm-256color", 30, 101, true);
         c.screenRows = 25;
         return c;
     }},
    {"linux_81_x_24", [] { return describedTerminal("linux", 24, 81); }},
    // Described as not erasing in colour, as tmux is under TERM=screen, and
    // erasing in colour all the same (libvterm does): the margins stay clean.
    {"screen_256color_200_x_60", [] { return describedTerminal("screen-256color", 60, 200); }},
    // Wrapping at once after the last column, where a kept region would
    // scroll when its last cell is written: each scroll sets it back.
    {"xterm_100_x_30_wrapping_at_once",
     [] {
         Controls c = describedTerminal("xterm-256color", 30, 100);
         c.lateWrap = false;
         return c;
     }},
    {"xterm_120_x_30_without_ech",
     [] {
         Controls c = describedTerminal("xterm-256color", 30, 120);
         c.eraseCharacters.format.clear();
         return c;
     }},
};

// A repaint as plainly as it can be written: clear, then each row from its
// first cell with every change of colours in full, then the cursor. No
// frame needs more.
size_t plainRepaint(const Cells& cells, const Wanted& wanted, const Controls& c) {
    const int left = leftMargin(c);
    std::string bytes = c.resetColours + c.clear;
    for (int row = 1; row <= c.screenRows; ++row) {
        bytes += formatted(c.moveTo, row, left + 1);
        int attribute = -1;
        for (int col = 1; col <= screenColumns; ++col) {
            const uint8_t* cell =
                &cells[2 * static_cast<size_t>((row - 1) * screenColumns + col - 1)];
            if (cell[1] != attribute)
                bytes += colours::select(cell[1], c);
            attribute = cell[1];
            bytes += c.glyphs[cell[0]];
        }
    }
    bytes += wanted.cursorVisible
                 ? c.showCursor + formatted(c.moveTo, wanted.cursorRow, left + wanted.cursorCol)
                 : c.hideCursor;
    return bytes.size();
}

// Whether the frame has the terminal delete or insert lines, or set a
// scroll region (as CSI top;bottom r, which every description tested has).
bool scrolls(const std::string& bytes, const Controls& c) {
    std::vector<std::string> controls = {c.deleteLine, c.insertLine};
    for (int n = 1; n <= 3; ++n)
        for (const Numbered* counted : {&c.deleteLines, &c.insertLines})
            controls.push_back(formatted(*counted, n));
    for (const std::string& control : controls)
        if (!control.empty() && bytes.find(control) != std::string::npos)
            return true;
    static const std::regex setsRegion("\x1b\\[[0-9]+;[0-9]+r");
    return !c.scrollRegion.format.empty() && std::regex_search(bytes, setsRegion);
}

class FrameReplay : public testing::TestWithParam<TerminalCase> {};

TEST_P(FrameReplay, EmulatorShowsEveryFrameExactlyAndNoFrameIsLongerThanAPlainRepaint) {
    const Controls controls = GetParam().controls();
    size_t scrollingFrames = 0;
    // Frames after which the terminal is left with a scroll region set, and
    // with left and right margins set, for the next frame to scroll in.
    size_t regionKept = 0, marginsKept = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Scenes scenes(seed, controls.screenRows);
        Emulator emulator(controls.rows, controls.columns);
        Cells cells(static_cast<size_t>(2 * screenColumns * controls.screenRows));
        for (int row = 1; row <= controls.screenRows; ++row)
            scenes.line(cells, row);
        Wanted wanted{cells.data(), 1, 1, false};
        Shown shown;
        for (int frameNumber = 0; frameNumber < 30; ++frameNumber) {
            if (frameNumber > 0)
                scenes.change(cells, wanted);
            Frame frame = composeFrame(shown, wanted, controls);
            emulator.feed(frame.bytes);
            shown = frame.shown;
            const std::string where =
                "seed " + std::to_string(seed) + ", frame " + std::to_string(frameNumber);
            ASSERT_EQ(firstWrongCell(emulator, cells, controls), "") << where;
            ASSERT_LE(frame.bytes.size(), plainRepaint(cells, wanted, controls)) << where;
            ASSERT_EQ(emulator.cursorVisible, wanted.cursorVisible) << where;
            if (wanted.cursorVisible) {
                ASSERT_EQ(emulator.cursor().col + 1, leftMargin(controls) + wanted.cursorCol)
                    << where;
                ASSERT_EQ(emulator.cursor().row + 1, wanted.cursorRow) << where;
            }
            if (scrolls(frame.bytes, controls))
                ++scrollingFrames;
            regionKept += frame.shown.pen.region == Region{} ? 0 : 1;
            marginsKept += frame.shown.pen.region.left != 0 ? 1 : 0;
        }
    }
    // The sequences move bands often enough that a terminal that can scroll
    // does.
    const bool canScroll = !controls.deleteLine.empty() || !controls.wholeRegion.empty();
    EXPECT_EQ(scrollingFrames > 0, canScroll);
    const bool keepsRegions = controls.lateWrap || !controls.autoMargin;
    EXPECT_EQ(regionKept > 0, !controls.wholeRegion.empty() && keepsRegions);
    const bool hasMargins = !controls.leftRightMargins.format.empty();
    EXPECT_EQ(marginsKept > 0, hasMargins && controls.columns != screenColumns);
}

INSTANTIATE_TEST_SUITE_P(Terminals, FrameReplay, testing::ValuesIn(terminals),
                         [](const testing::TestParamInfo<TerminalCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal
