#include "frame.hpp"

#include "band.hpp"
#include "colours.hpp"
#include "platform/platform.hpp"

#include <array>

namespace terminal {

namespace {

constexpr int columns = platform::screenColumns;

// What a clear leaves outside the screen on a bigger terminal; erasing
// anything that reaches there is done in it, so that the margin stays even.
constexpr uint8_t marginAttribute = 0x07;

const uint8_t* wantedAt(const Wanted& wanted, int col, int row) {
    return wanted.cells + 2 * platform::cellIndex(col, row);
}

bool showsWanted(const ShownCell& cell, const uint8_t* wanted) {
    return cell.known && cell.glyph == wanted[0] && cell.attribute == wanted[1];
}

// Writing the last cell of a terminal that wraps at once would scroll it.
bool unwritable(int col, int row, const Controls& c) {
    return col == columns && row == c.screenRows && c.columns == columns &&
           c.rows == c.screenRows && c.autoMargin && !c.lateWrap;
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

void setColour(Frame& frame, uint8_t attribute, const Controls& c) {
    frame.bytes += colours::change(frame.shown.pen.attribute, attribute, c);
    frame.shown.pen.attribute = attribute;
}

// The pen after a glyph in this column.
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
    setColour(frame, wanted[1], c);
    frame.bytes += c.glyphs[wanted[0]];
    shownAt(frame.shown, col, row) = {wanted[0], wanted[1], true};
    advance(frame.shown.pen, col, c);
}

// Writing again the cells from `first` to before `end`, which show what
// they should, from a pen in this attribute (which it then leaves in).
std::string writtenAgain(const Shown& shown, int first, int end, int row, int& attribute,
                         const Controls& c) {
    std::string bytes;
    for (int col = first; col < end; ++col) {
        const ShownCell& cell = shownAt(shown, col, row);
        bytes += colours::change(attribute, cell.attribute, c) + c.glyphs[cell.glyph];
        attribute = cell.attribute;
    }
    return bytes;
}

// Takes the pen to the cell, ready to draw in this attribute: by a move,
// or by a move to a cell a little before it and writing again the cells
// between, whichever is shortest.
void reach(Frame& frame, int col, int row, uint8_t attribute, const Controls& c) {
    Pen& pen = frame.shown.pen;
    if (pen.col == col && pen.row == row)
        return;
    std::string best = cheapestMove(pen, col, row, c);
    int bestAttribute = pen.attribute;
    size_t bestCost = best.size() + colours::change(pen.attribute, attribute, c).size();
    // Every cell written again costs a byte at least.
    for (int first = col - 1; first >= 1 && static_cast<size_t>(col - first) < bestCost; --first) {
        const ShownCell& cell = shownAt(frame.shown, first, row);
        if (!cell.known || unwritable(first, row, c))
            break;
        int throughAttribute = pen.attribute;
        const std::string through = cheapestMove(pen, first, row, c) +
                                    writtenAgain(frame.shown, first, col, row, throughAttribute, c);
        const size_t cost = through.size() + colours::change(throughAttribute, attribute, c).size();
        if (cost < bestCost) {
            best = through;
            bestAttribute = throughAttribute;
            bestCost = cost;
        }
    }
    frame.bytes += best;
    pen = {col, row, bestAttribute};
}

int nextChange(const Frame& frame, const Wanted& wanted, int row, int col) {
    while (col <= columns &&
           showsWanted(shownAt(frame.shown, col, row), wantedAt(wanted, col, row)))
        ++col;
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
        reach(frame, col, row, cell[1], c);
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

void drawRow(Frame& frame, const Wanted& wanted, int row, const Controls& c) {
    const int blanks = trailingBlanks(wanted, row);
    writeChanges(frame, wanted, row, 1, blanks - 1, c);
    const int first = nextChange(frame, wanted, row, blanks);
    if (first > columns)
        return;
    // An erase reaching past the screen would colour the margin.
    if (!c.erasesInColour || c.eraseToEnd.empty() || c.columns != columns) {
        writeChanges(frame, wanted, row, first, columns, c);
        return;
    }
    // The blanks written or erased, whichever is shorter; only an erase can
    // blank a last cell that cannot be written. Writing leaves the cells
    // before `first`, which a move there may write again, as they were.
    const uint8_t blank = wantedAt(wanted, columns, row)[1];
    const bool cornerLeft =
        unwritable(columns, row, c) &&
        !showsWanted(shownAt(frame.shown, columns, row), wantedAt(wanted, columns, row));
    const size_t mark = frame.bytes.size();
    const Pen before = frame.shown.pen;
    writeChanges(frame, wanted, row, first, columns, c);
    const std::string written = frame.bytes.substr(mark);
    const Pen writtenPen = frame.shown.pen;
    frame.bytes.resize(mark);
    frame.shown.pen = before;
    reach(frame, first, row, blank, c);
    setColour(frame, blank, c);
    frame.bytes += c.eraseToEnd;
    if (!cornerLeft && written.size() <= frame.bytes.size() - mark) {
        frame.bytes.resize(mark);
        frame.bytes += written;
        frame.shown.pen = writtenPen;
        return;
    }
    for (int col = first; col <= columns; ++col)
        shownAt(frame.shown, col, row) = {' ', blank, true};
}

void drawScreen(Frame& frame, const Wanted& wanted, const Controls& c) {
    for (int row = 1; row <= c.screenRows; ++row)
        drawRow(frame, wanted, row, c);
}

// ---- Scrolling ---------------------------------------------------------------

enum class ScrollWay {
    lines,  // delete or insert lines: for a band that reaches the last row
    region, // a scroll region and index or reverse index, set back after
};

// The shown rows after the band scrolled: the uncovered rows blank in the
// pen's colours where the terminal erases in colour and keeps no lines
// beyond the screen, else not known.
void scrollShown(Shown& shown, const Band& band, const Controls& c) {
    const int distance = band.shift > 0 ? band.shift : -band.shift;
    const bool linesReturn =
        band.shift > 0 ? c.keepsBelow && band.bottom == c.rows : c.keepsAbove && band.top == 1;
    const ShownCell blank = c.erasesInColour && shown.pen.attribute >= 0 && !linesReturn
                                ? ShownCell{' ', static_cast<uint8_t>(shown.pen.attribute), true}
                                : ShownCell{};
    auto copyRow = [&shown](int to, int from) {
        for (int col = 1; col <= columns; ++col)
            shownAt(shown, col, to) = shownAt(shown, col, from);
    };
    auto blankRow = [&shown, &blank](int row) {
        for (int col = 1; col <= columns; ++col)
            shownAt(shown, col, row) = blank;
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

// Scrolls the band by the terminal; false when it has no controls for this way.
bool scroll(Frame& frame, const Band& band, ScrollWay way, const Wanted& wanted,
            const Controls& c) {
    const bool up = band.shift > 0;
    const int distance = up ? band.shift : -band.shift;
    std::string scrolling;
    int row = band.top; // where the cursor has to be for it
    if (way == ScrollWay::lines) {
        if (band.bottom != c.screenRows || c.rows != c.screenRows)
            return false;
        scrolling = up ? timesN(c.deleteLine, c.deleteLines, distance)
                       : timesN(c.insertLine, c.insertLines, distance);
    } else {
        scrolling = up ? timesN(c.scrollForward, c.scrollForwardBy, distance)
                       : timesN(c.scrollReverse, c.scrollReverseBy, distance);
        if (c.scrollRegion[static_cast<size_t>(band.top)][static_cast<size_t>(band.bottom)]
                .empty() ||
            c.wholeRegion.empty())
            scrolling.clear();
        if (up)
            row = band.bottom;
    }
    if (scrolling.empty())
        return false;
    // The uncovered rows come in in the colours most of their blanks want.
    if (c.erasesInColour) {
        const int firstNew = up ? band.bottom - distance + 1 : band.top;
        const int blankAttribute = c.columns == columns
                                       ? commonestBlank(wanted, firstNew, firstNew + distance - 1)
                                       : marginAttribute;
        if (blankAttribute >= 0)
            setColour(frame, static_cast<uint8_t>(blankAttribute), c);
    }
    Pen& pen = frame.shown.pen;
    if (way == ScrollWay::region) {
        frame.bytes +=
            c.scrollRegion[static_cast<size_t>(band.top)][static_cast<size_t>(band.bottom)];
        pen.col = pen.row = 0; // setting a region moves the cursor
    }
    // Lines are deleted, inserted and scrolled from any column of the row.
    std::string toRow = cheapestMove(pen, 1, row, c);
    if (pen.col > 0 && pen.col <= columns) {
        const std::string down = cheapestMove(pen, pen.col, row, c);
        if (down.size() < toRow.size())
            toRow = down;
    }
    frame.bytes += toRow + scrolling;
    pen.row = row;
    pen.col = 0; // a line operation may leave the cursor at the margin
    if (way == ScrollWay::region) {
        frame.bytes += c.wholeRegion;
        pen.row = 0;
    }
    scrollShown(frame.shown, band, c);
    return true;
}

// ---- The whole frame -----------------------------------------------------------

// Clears the screen: blank in the colour most cells want where the terminal
// erases in colour, else not known.
Frame cleared(const Shown& shown, const Wanted& wanted, const Controls& c) {
    Frame frame{{}, shown};
    frame.shown.cells.assign(static_cast<size_t>(c.screenRows * columns), ShownCell{});
    frame.shown.needsClear = false;
    const int blankAttribute = c.columns == columns && c.rows == c.screenRows
                                   ? commonestBlank(wanted, 1, c.screenRows)
                                   : marginAttribute;
    if (c.erasesInColour && blankAttribute >= 0)
        setColour(frame, static_cast<uint8_t>(blankAttribute), c);
    frame.bytes += c.clear;
    frame.shown.pen.col = frame.shown.pen.row = 1;
    if (c.erasesInColour && frame.shown.pen.attribute >= 0)
        for (ShownCell& cell : frame.shown.cells)
            cell = {' ', static_cast<uint8_t>(frame.shown.pen.attribute), true};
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
    frame.bytes += cheapestMove(frame.shown.pen, wanted.cursorCol, wanted.cursorRow, c);
    frame.shown.pen.col = wanted.cursorCol;
    frame.shown.pen.row = wanted.cursorRow;
}

} // namespace

Frame composeFrame(const Shown& shown, const Wanted& wanted, const Controls& c) {
    auto finished = [&wanted, &c](Frame frame) {
        drawScreen(frame, wanted, c);
        placeCursor(frame, wanted, c);
        return frame;
    };
    if (shown.needsClear)
        return finished(cleared(shown, wanted, c));
    Frame best = finished(Frame{{}, shown});
    if (best.bytes.empty())
        return best; // nothing changed
    // A scroll, then the rows; or the rows the scroll leaves alone first,
    // which may want the colours the pen has now.
    if (const std::optional<Band> band =
            findBand(shown, wanted.cells, c.screenRows, c.erasesInColour))
        for (const ScrollWay way : {ScrollWay::lines, ScrollWay::region})
            for (const bool outsideFirst : {false, true}) {
                Frame frame{{}, shown};
                for (int row = 1; row <= c.screenRows && outsideFirst; ++row)
                    if (row < band->top || row > band->bottom)
                        drawRow(frame, wanted, row, c);
                // With nothing outside the band to draw, that is the first way again.
                if ((outsideFirst && frame.bytes.empty()) || !scroll(frame, *band, way, wanted, c))
                    continue;
                frame = finished(std::move(frame));
                if (frame.bytes.size() < best.bytes.size())
                    best = std::move(frame);
            }
    // A repaint sends at least the clear and a byte for each glyph.
    size_t glyphs = 0;
    for (int i = 0; i < c.screenRows * columns; ++i)
        glyphs += wanted.cells[2 * i] != ' ' ? 1 : 0;
    if (best.bytes.size() <= c.clear.size() + glyphs)
        return best;
    Frame repaint = finished(cleared(shown, wanted, c));
    return repaint.bytes.size() < best.bytes.size() ? repaint : best;
}

} // namespace terminal
