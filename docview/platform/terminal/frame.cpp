#include "platform/terminal/frame.hpp"

#include "platform/platform.hpp"
#include "platform/terminal/band.hpp"
#include "platform/terminal/colours.hpp"

#include <array>
#include <cstring>

namespace terminal {

namespace {

constexpr int columns = platform::screenColumns;

const uint8_t* wantedAt(const Wanted& wanted, int col, int row) {
    return platform::cellAt(wanted.cells, col, row);
}

// ---- The screen on the terminal ----------------------------------------------

// The screen stands centred in a wider terminal (screenLeft); rows below a
// screen of the most rows there can be stay empty. What is outside it is the
// margin, in the terminal's own colours.
bool fillsTerminal(const Controls& c) {
    return c.columns == columns && c.rows == c.screenRows;
}

// The terminal's column of a column of the screen.
int onTerminal(int col, const Controls& c) {
    return col + screenLeft(c);
}

// Writing the last cell of a terminal that wraps at once would scroll it.
bool unwritable(int col, int row, const Controls& c) {
    return col == columns && row == c.screenRows && fillsTerminal(c) && c.autoMargin && !c.lateWrap;
}

// The attribute most of the blanks of these rows have, or -1 without blanks.
int commonestBlank(const Wanted& wanted, int firstRow, int lastRow) {
    std::array<int, 256> count{};
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = 1; col <= columns; ++col)
            if (const uint8_t* cell = wantedAt(wanted, col, row); cell[0] == ' ')
                ++count[cell[1]];
    int commonest = -1;
    for (int attribute = 0; attribute < 256; ++attribute)
        if (count[static_cast<size_t>(attribute)] > 0 &&
            (commonest < 0 ||
             count[static_cast<size_t>(attribute)] > count[static_cast<size_t>(commonest)]))
            commonest = attribute;
    return commonest;
}

// ---- Drawing cells -----------------------------------------------------------

// How a cell goes to the terminal. A full block that does not blink is a
// blank in its colour where the terminal has that colour as a background:
// a font's block glyph may leave a line of the cell uncovered.
struct Drawn {
    uint8_t glyph;
    int attribute; // as colours:: takes it
};

Drawn drawnAs(uint8_t glyph, uint8_t attribute, const Controls& c) {
    constexpr uint8_t fullBlock = 0xDB;
    const int fg = attribute & 0x0F;
    if (glyph != fullBlock || (attribute & 0x80) != 0 || c.colours < 8 ||
        (fg >= 8 && c.colours < 16))
        return {glyph, attribute};
    return {' ', (fg & 7) << 4 | fg | (fg >= 8 ? colours::brightBackground : 0)};
}

void setColour(Frame& frame, int attribute, const Controls& c) {
    frame.bytes += colours::change(frame.shown.pen.attribute, attribute, c);
    frame.shown.pen.attribute = attribute;
}

// Erases to come in the terminal's own colours, as the margin is.
void setTerminalColours(Frame& frame, const Controls& c) {
    if (frame.shown.pen.attribute == colours::terminalColours || c.resetColours.empty())
        return;
    frame.bytes += c.resetColours;
    frame.shown.pen.attribute = colours::terminalColours;
}

// The pen after a glyph in this column of the terminal.
void advance(Pen& pen, int col, const Controls& c) {
    if (col < c.columns)
        pen.col = col + 1;
    else if (!c.autoMargin)
        pen.col = col;
    else if (c.lateWrap)
        pen.col = 0; // the wrap waits for the next character
    else {
        pen.col = 1;
        ++pen.row;
    }
}

void writeCell(Frame& frame, int col, int row, const uint8_t* wanted, const Controls& c) {
    const Drawn drawn = drawnAs(wanted[0], wanted[1], c);
    setColour(frame, drawn.attribute, c);
    frame.bytes += c.glyphs[drawn.glyph];
    setShown(frame.shown, col, row, wanted[0], wanted[1]);
    advance(frame.shown.pen, onTerminal(col, c), c);
}

// Writes again the cells from `first` to before `end`, which show what they
// should, from a pen in this attribute (which it then leaves in).
void writeAgain(const Shown& shown, int first, int end, int row, int& attribute, const Controls& c,
                std::string& bytes) {
    for (int col = first; col < end; ++col) {
        const uint8_t* cell = shownCell(shown, col, row);
        const Drawn drawn = drawnAs(cell[0], cell[1], c);
        bytes += colours::change(attribute, drawn.attribute, c);
        bytes += c.glyphs[drawn.glyph];
        attribute = drawn.attribute;
    }
}

// Takes the pen to the cell, ready to draw in this attribute: by a move,
// or by a move to a cell a little before it and writing again the cells
// between, whichever is shortest. Only the shortest is written out.
void reach(Frame& frame, int col, int row, int attribute, const Controls& c) {
    Pen& pen = frame.shown.pen;
    const int target = onTerminal(col, c);
    if (pen.col == target && pen.row == row)
        return;
    Steps bestMove = cheapestMove(pen, target, row, c);
    int bestFirst = col; // the first cell written again; col for none
    size_t bestCost = bestMove.size + colours::change(pen.attribute, attribute, c).size();
    // Every cell written again costs a byte at least. With the pen before
    // the cell on its row, a move to a cell between costs about what the
    // move to the cell does: only writing on from the pen is weighed.
    const int penCol = pen.col - screenLeft(c);
    const bool onTheWay = pen.row == row && penCol >= 1 && penCol < col;
    const size_t leastMove = leastMoveToRow(pen, row, c);
    // The bytes of writing again from `first` on, in the first cell's own
    // colours, and of the change to `attribute` after: one cell more each
    // time `first` steps left.
    size_t onward = 0;
    int onwardAttribute = attribute;
    for (int first = col - 1; first >= 1 && static_cast<size_t>(col - first) + leastMove < bestCost;
         --first) {
        if (!knownAt(frame.shown, first, row) || unwritable(first, row, c))
            break;
        const uint8_t* cell = shownCell(frame.shown, first, row);
        const Drawn drawn = drawnAs(cell[0], cell[1], c);
        onward += c.glyphs[drawn.glyph].size() +
                  colours::change(drawn.attribute, onwardAttribute, c).size();
        onwardAttribute = drawn.attribute;
        if (onTheWay && first != penCol)
            continue;
        const size_t written = colours::change(pen.attribute, drawn.attribute, c).size() + onward;
        if (leastMove + written >= bestCost)
            continue; // no move there is short enough
        const Steps move = cheapestMove(pen, onTerminal(first, c), row, c);
        if (move.size + written < bestCost) {
            bestMove = move;
            bestFirst = first;
            bestCost = move.size + written;
        }
    }
    append(frame.bytes, bestMove);
    writeAgain(frame.shown, bestFirst, col, row, pen.attribute, c, frame.bytes);
    pen.col = target;
    pen.row = row;
}

int nextChange(const Frame& frame, const Wanted& wanted, int row, int col) {
    if (col > columns)
        return col;
    const uint8_t* shown = shownCell(frame.shown, col, row);
    const uint8_t* known = &frame.shown.known[shownIndex(col, row)];
    for (const uint8_t* cell = wantedAt(wanted, col, row); col <= columns;
         ++col, shown += 2, ++known, cell += 2)
        if (*known == 0 || shown[0] != cell[0] || shown[1] != cell[1])
            break;
    return col;
}

// Every changed cell of the row from this column to that, left to right.
void writeChanges(Frame& frame, const Wanted& wanted, int row, int first, int last,
                  const Controls& c) {
    for (int col = nextChange(frame, wanted, row, first); col <= last;
         col = nextChange(frame, wanted, row, col + 1)) {
        if (unwritable(col, row, c))
            continue;
        const uint8_t* cell = wantedAt(wanted, col, row);
        reach(frame, col, row, drawnAs(cell[0], cell[1], c).attribute, c);
        writeCell(frame, col, row, cell, c);
    }
}

// Where the row's trailing blanks of one attribute begin (columns + 1:
// it ends in a glyph).
int trailingBlanks(const Wanted& wanted, int row) {
    const uint8_t* last = wantedAt(wanted, columns, row);
    if (last[0] != ' ')
        return columns + 1;
    int col = columns;
    while (col > 1 && wantedAt(wanted, col - 1, row)[0] == ' ' &&
           wantedAt(wanted, col - 1, row)[1] == last[1])
        --col;
    return col;
}

// Erasing the row's cells from this column to the screen's right edge, in
// the current background: to the end of the line where the screen ends
// there, else that many cells.
Steps eraseFrom(int first, const Controls& c) {
    if (!c.erasesInColour)
        return sent({});
    if (c.columns == onTerminal(columns, c))
        return sent(c.eraseToEnd);
    return sent(formatted(c.eraseCharacters, columns - first + 1));
}

void drawRow(Frame& frame, const Wanted& wanted, int row, const Controls& c) {
    if (rowShows(frame.shown, row, wantedAt(wanted, 1, row)))
        return;
    const int blanks = trailingBlanks(wanted, row);
    writeChanges(frame, wanted, row, 1, blanks - 1, c);
    const int first = nextChange(frame, wanted, row, blanks);
    if (first > columns)
        return;
    const Steps erase = eraseFrom(first, c);
    if (!erase.possible) {
        writeChanges(frame, wanted, row, first, columns, c);
        return;
    }
    // The blanks written or erased, whichever is shorter; only an erase can
    // blank a last cell that cannot be written. Writing leaves the cells
    // before `first`, which a move there may write again, as they were.
    const uint8_t blank = wantedAt(wanted, columns, row)[1];
    const bool cornerLeft = unwritable(columns, row, c) &&
                            !showsAt(frame.shown, columns, row, wantedAt(wanted, columns, row));
    const size_t mark = frame.bytes.size();
    const Pen before = frame.shown.pen;
    writeChanges(frame, wanted, row, first, columns, c);
    const std::string written = frame.bytes.substr(mark);
    const Pen writtenPen = frame.shown.pen;
    frame.bytes.resize(mark);
    frame.shown.pen = before;
    reach(frame, first, row, blank, c);
    setColour(frame, blank, c);
    append(frame.bytes, erase);
    if (!cornerLeft && written.size() <= frame.bytes.size() - mark) {
        frame.bytes.resize(mark);
        frame.bytes += written;
        frame.shown.pen = writtenPen;
        return;
    }
    for (int col = first; col <= columns; ++col)
        setShown(frame.shown, col, row, ' ', blank);
}

void drawScreen(Frame& frame, const Wanted& wanted, const Controls& c) {
    for (int row = 1; row <= c.screenRows; ++row)
        drawRow(frame, wanted, row, c);
}

// ---- Scrolling ---------------------------------------------------------------

// How the terminal moves a band: by deleting or inserting lines (for a band
// that reaches the terminal's last row), or in a scroll region by index or
// reverse index, setting the region back after.
struct Scrolling {
    bool byLines = false;
    Steps steps;                         // the deletes, inserts or indexes
    const std::string* region = nullptr; // the scroll region to set first
};

Scrolling scrollingFor(const Band& band, const Controls& c) {
    const bool up = band.shift > 0;
    const int distance = up ? band.shift : -band.shift;
    if (band.bottom == c.screenRows && c.rows == c.screenRows) {
        const Steps lines = up ? timesN(c.deleteLine, c.deleteLines, distance)
                               : timesN(c.insertLine, c.insertLines, distance);
        if (lines.possible)
            return {true, lines, nullptr};
    }
    const std::string& region = formatted(c.scrollRegion, band.top, band.bottom);
    Steps indexes = up ? timesN(c.scrollForward, c.scrollForwardBy, distance)
                       : timesN(c.scrollReverse, c.scrollReverseBy, distance);
    if (region.empty() || c.wholeRegion.empty())
        indexes.possible = false;
    return {false, indexes, &region};
}

// The bytes the scroll's own controls take, moves aside.
size_t controlBytes(const Scrolling& scrolling, const Controls& c) {
    return scrolling.steps.size +
           (scrolling.byLines ? 0 : scrolling.region->size() + c.wholeRegion.size());
}

// The shown rows after the band scrolled: the uncovered rows blank in the
// pen's colours where the terminal erases in colour and keeps no lines
// beyond the screen, else not known.
void scrollShown(Shown& shown, const Band& band, const Controls& c) {
    const int distance = band.shift > 0 ? band.shift : -band.shift;
    const bool linesReturn =
        band.shift > 0 ? c.keepsBelow && band.bottom == c.rows : c.keepsAbove && band.top == 1;
    const int pen = shown.pen.attribute;
    const bool blanked = c.erasesInColour && pen >= 0 && pen <= 0xFF && !linesReturn;
    constexpr size_t rowCells = columns;
    auto copyRow = [&shown](int to, int from) {
        std::memcpy(&shown.cells[2 * shownIndex(1, to)], shownCell(shown, 1, from), 2 * rowCells);
        std::memcpy(&shown.known[shownIndex(1, to)], &shown.known[shownIndex(1, from)], rowCells);
    };
    auto blankRow = [&shown, blanked, pen](int row) {
        if (!blanked) {
            std::memset(&shown.known[shownIndex(1, row)], 0, rowCells);
            return;
        }
        for (int col = 1; col <= columns; ++col)
            setShown(shown, col, row, ' ', static_cast<uint8_t>(pen));
    };
    if (band.shift > 0) {
        for (int row = band.top; row <= band.bottom - distance; ++row)
            copyRow(row, row + distance);
        for (int row = band.bottom - distance + 1; row <= band.bottom; ++row)
            blankRow(row);
    } else {
        for (int row = band.bottom; row >= band.top + distance; --row)
            copyRow(row, row - distance);
        for (int row = band.top; row < band.top + distance; ++row)
            blankRow(row);
    }
}

void scroll(Frame& frame, const Band& band, const Scrolling& scrolling, const Wanted& wanted,
            const Controls& c) {
    const bool up = band.shift > 0;
    const int distance = up ? band.shift : -band.shift;
    // Where the cursor has to be: a line operation works on the cursor's
    // row, an index at the region's bottom, a reverse index at its top.
    const int row = up && !scrolling.byLines ? band.bottom : band.top;
    // The uncovered rows come in in the colours most of their blanks want;
    // where the rows reach into the margin, in the margin's. That holds on
    // every terminal: one described as not erasing in colour may still do
    // so (tmux under TERM=screen does).
    if (c.columns != columns) {
        setTerminalColours(frame, c);
    } else if (c.erasesInColour) {
        const int firstNew = up ? band.bottom - distance + 1 : band.top;
        const int blankAttribute = commonestBlank(wanted, firstNew, firstNew + distance - 1);
        if (blankAttribute >= 0)
            setColour(frame, blankAttribute, c);
    }
    Pen& pen = frame.shown.pen;
    if (!scrolling.byLines) {
        frame.bytes += *scrolling.region;
        pen.col = pen.row = 0; // setting a region moves the cursor
    }
    // Lines are deleted, inserted and scrolled from any column of the row.
    Steps toRow = cheapestMove(pen, 1, row, c);
    if (pen.col > 0 && pen.col <= c.columns) {
        const Steps down = cheapestMove(pen, pen.col, row, c);
        if (down.size < toRow.size)
            toRow = down;
    }
    append(frame.bytes, toRow);
    append(frame.bytes, scrolling.steps);
    pen.row = row;
    pen.col = 0; // a line operation may leave the cursor at the margin
    if (!scrolling.byLines) {
        frame.bytes += c.wholeRegion;
        pen.row = 0;
    }
    scrollShown(frame.shown, band, c);
}

// ---- The whole frame -----------------------------------------------------------

// Clears the screen: blank in the colour most cells want where the terminal
// erases in colour and the screen fills it, else not known.
Frame cleared(const Shown& shown, const Wanted& wanted, const Controls& c) {
    Frame frame{{}, shown};
    const size_t cells = static_cast<size_t>(c.screenRows) * columns;
    frame.shown.cells.assign(2 * cells, 0);
    frame.shown.known.assign(cells, 0);
    frame.shown.needsClear = false;
    // The margins are cleared in the terminal's own colours, also where the
    // terminal is described as not erasing in colour (see scroll).
    if (!fillsTerminal(c)) {
        setTerminalColours(frame, c);
    } else if (c.erasesInColour) {
        const int blankAttribute = commonestBlank(wanted, 1, c.screenRows);
        if (blankAttribute >= 0)
            setColour(frame, blankAttribute, c);
    }
    frame.bytes += c.clear;
    frame.shown.pen.col = frame.shown.pen.row = 1;
    const int pen = frame.shown.pen.attribute;
    if (c.erasesInColour && pen >= 0 && pen <= 0xFF) {
        for (size_t i = 0; i < cells; ++i) {
            frame.shown.cells[2 * i] = ' ';
            frame.shown.cells[2 * i + 1] = static_cast<uint8_t>(pen);
        }
        frame.shown.known.assign(cells, 1);
    }
    return frame;
}

void placeCursor(Frame& frame, const Wanted& wanted, const Controls& c) {
    const int visible = wanted.cursorVisible ? 1 : 0;
    if (visible != frame.shown.cursorVisible)
        frame.bytes += wanted.cursorVisible ? c.showCursor : c.hideCursor;
    frame.shown.cursorVisible = visible;
    if (!wanted.cursorVisible || wanted.cursorCol < 1 || wanted.cursorCol > columns ||
        wanted.cursorRow < 1 || wanted.cursorRow > c.screenRows)
        return;
    const int col = onTerminal(wanted.cursorCol, c);
    append(frame.bytes, cheapestMove(frame.shown.pen, col, wanted.cursorRow, c));
    frame.shown.pen.col = col;
    frame.shown.pen.row = wanted.cursorRow;
}

Frame finished(Frame frame, const Wanted& wanted, const Controls& c) {
    drawScreen(frame, wanted, c);
    placeCursor(frame, wanted, c);
    return frame;
}

// Only what changed. A band that moved goes by the terminal, and then the
// rows are drawn. Its saving is weighed in cells: where it is not clearly
// more than the scroll's own controls, drawing in place is built too and
// the shorter frame kept.
Frame changes(Shown shown, const Wanted& wanted, const Controls& c) {
    const std::optional<FoundBand> found =
        findBand(shown, wanted.cells, c.screenRows, c.erasesInColour);
    const Scrolling scrolling = found ? scrollingFor(found->band, c) : Scrolling{};
    if (!found || !scrolling.steps.possible)
        return finished(Frame{{}, std::move(shown)}, wanted, c);
    const bool clearWin = static_cast<size_t>(found->cellsSaved) > 2 * controlBytes(scrolling, c);
    std::optional<Frame> inPlace;
    if (!clearWin)
        inPlace = finished(Frame{{}, shown}, wanted, c);
    Frame scrolled{{}, std::move(shown)};
    scroll(scrolled, found->band, scrolling, wanted, c);
    scrolled = finished(std::move(scrolled), wanted, c);
    if (inPlace && inPlace->bytes.size() <= scrolled.bytes.size())
        return std::move(*inPlace);
    return scrolled;
}

} // namespace

Frame composeFrame(Shown shown, const Wanted& wanted, const Controls& c) {
    if (shown.needsClear)
        return finished(cleared(shown, wanted, c), wanted, c);
    const Pen pen = shown.pen; // for a repaint, with the cursor's state
    const int cursorVisible = shown.cursorVisible;
    Frame best = changes(std::move(shown), wanted, c);
    if (best.bytes.empty())
        return best; // nothing changed
    // A repaint sends at least the clear and every glyph that is not a blank,
    // counted only until that is as long as the frame.
    size_t repaintAtLeast = c.clear.size();
    for (int i = 0; i < c.screenRows * columns && repaintAtLeast < best.bytes.size(); ++i)
        if (const uint8_t glyph = *platform::cellAt(wanted.cells, i); glyph != ' ')
            repaintAtLeast += c.glyphs[glyph].size();
    if (best.bytes.size() <= repaintAtLeast)
        return best;
    Shown before;
    before.pen = pen;
    before.cursorVisible = cursorVisible;
    Frame repaint = finished(cleared(before, wanted, c), wanted, c);
    if (repaint.bytes.size() < best.bytes.size())
        return repaint;
    return best;
}

} // namespace terminal
