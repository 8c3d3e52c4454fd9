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

// A frame to build on what the terminal shows, with room for the bytes of
// most at once: a frame grows a few bytes at a time. A line's frame is tens
// of bytes, a page's about 1 kB. The room is the most the C library's
// allocator hands out from its per-thread cache (1015 bytes and the string's
// end), without searching its free lists.
Frame startFrame(Shown shown) {
    constexpr size_t room = 1015;
    Frame frame{{}, std::move(shown)};
    frame.bytes.reserve(room);
    return frame;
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
// Such a terminal keeps no scroll region between frames (keepsRegion).
bool unwritable(int col, int row, const Controls& c) {
    return col == columns && row == c.screenRows && fillsTerminal(c) && c.autoMargin && !c.lateWrap;
}

// The attribute most of the blanks of these rows have, or -1 without blanks.
int commonestBlank(const Wanted& wanted, int firstRow, int lastRow) {
    std::array<int, 256> count{};
    int commonest = -1; // of equal counts, the lowest attribute
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = 1; col <= columns; ++col)
            if (const uint8_t* cell = wantedAt(wanted, col, row); cell[0] == ' ') {
                const int attribute = cell[1];
                const int seen = ++count[cell[1]];
                if (commonest < 0 || seen > count[static_cast<size_t>(commonest)] ||
                    (seen == count[static_cast<size_t>(commonest)] && attribute < commonest))
                    commonest = attribute;
            }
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

// Most cells are drawn in the colours of the one before.
void setColour(Frame& frame, int attribute, const Controls& c) {
    if (frame.shown.pen.attribute == attribute)
        return;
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
// Not known (0) at a right margin, where terminals differ on whether it
// wraps, and at a last column whose wrap waits for the next character.
void advance(Pen& pen, int col, const Controls& c) {
    const bool atRightMargin = pen.region.right > 0 && col >= pen.region.right;
    const bool wrapWaits = col >= c.columns && c.autoMargin && c.lateWrap;
    if (atRightMargin || wrapWaits)
        pen.col = 0;
    else if (col < c.columns)
        pen.col = col + 1;
    else if (!c.autoMargin)
        pen.col = col;
    else {
        pen.col = 1;
        ++pen.row;
    }
}

// Most glyphs are one byte: ASCII in any locale.
void appendGlyph(std::string& bytes, uint8_t glyph, const Controls& c) {
    const std::string& drawn = c.glyphs[glyph];
    if (drawn.size() == 1)
        bytes.push_back(drawn[0]);
    else
        bytes += drawn;
}

void writeCell(Frame& frame, int col, int row, const uint8_t* wanted, const Controls& c) {
    const Drawn drawn = drawnAs(wanted[0], wanted[1], c);
    setColour(frame, drawn.attribute, c);
    appendGlyph(frame.bytes, drawn.glyph, c);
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
        if (drawn.attribute != attribute)
            bytes += colours::change(attribute, drawn.attribute, c);
        appendGlyph(bytes, drawn.glyph, c);
        attribute = drawn.attribute;
    }
}

// The one cell between the pen and the cell, shown already in the pen's
// colours and drawn in one byte, is written again where no move one column
// right is one byte (moves to the first column, place or count are the
// shortest of theirs): then that is shortest. Such a gap, a blank between
// two words, is most of a row's moves, which need no weighing then.
// Whether it was written.
bool writeGapAgain(Frame& frame, int col, int row, int attribute, const Controls& c) {
    Pen& pen = frame.shown.pen;
    const int gap = col - 1;
    if (gap < 1 || pen.row != row || pen.col != onTerminal(gap, c) || pen.attribute != attribute ||
        !knownAt(frame.shown, gap, row) || unwritable(gap, row, c))
        return false;
    const uint8_t* cell = shownCell(frame.shown, gap, row);
    const Drawn drawn = drawnAs(cell[0], cell[1], c);
    const std::string& glyph = c.glyphs[drawn.glyph];
    if (drawn.attribute != attribute || glyph.size() != 1 || c.right.size() == 1 ||
        formatted(c.rightBy, 1).size() == 1 || formatted(c.toColumn, 1).size() == 1 ||
        formatted(c.moveTo, 1, 1).size() == 1)
        return false;
    frame.bytes.push_back(glyph[0]);
    pen.col = onTerminal(col, c);
    return true;
}

// Takes the pen from elsewhere to the cell, ready to draw in this
// attribute: by a move, or by a move to a cell a little before it and
// writing again the cells between, whichever is shortest. Only the
// shortest is written out.
void moveTo(Frame& frame, int col, int row, int attribute, const Controls& c) {
    Pen& pen = frame.shown.pen;
    const int target = onTerminal(col, c);
    if (writeGapAgain(frame, col, row, attribute, c))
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

// The same from wherever the pen is: most changed cells follow the one
// drawn before, where the pen already is.
void reach(Frame& frame, int col, int row, int attribute, const Controls& c) {
    const Pen& pen = frame.shown.pen;
    if (pen.col != onTerminal(col, c) || pen.row != row)
        moveTo(frame, col, row, attribute, c);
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

// The changed cells of the row from this column to its end.
size_t changedCells(const Frame& frame, const Wanted& wanted, int row, int first) {
    size_t count = 0;
    for (int col = nextChange(frame, wanted, row, first); col <= columns;
         col = nextChange(frame, wanted, row, col + 1))
        ++count;
    return count;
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
    reach(frame, first, row, blank, c);
    setColour(frame, blank, c);
    append(frame.bytes, erase);
    const size_t erased = frame.bytes.size() - mark;
    // Writing sends a byte at least for each changed cell: the erase wins
    // without writing being tried when there are more of those.
    if (!cornerLeft && changedCells(frame, wanted, row, first) <= erased) {
        const std::string erasing = frame.bytes.substr(mark);
        const Pen erasedPen = frame.shown.pen;
        frame.bytes.resize(mark);
        frame.shown.pen = before;
        writeChanges(frame, wanted, row, first, columns, c);
        if (frame.bytes.size() - mark <= erased)
            return;
        frame.bytes.resize(mark);
        frame.bytes += erasing;
        frame.shown.pen = erasedPen;
    }
    for (int col = first; col <= columns; ++col)
        setShown(frame.shown, col, row, ' ', blank);
}

// Every row but those of a band drawn already, for which drawing again
// would send nothing.
void drawScreen(Frame& frame, const Wanted& wanted, const Controls& c, const Band& drawn) {
    for (int row = 1; row <= c.screenRows; ++row)
        if (row < drawn.top || row > drawn.bottom)
            drawRow(frame, wanted, row, c);
}

// ---- Scroll regions ----------------------------------------------------------

// A region stays set from frame to frame where writing the last column of
// its bottom row waits for the next character before it wraps, or never
// wraps; elsewhere that write would scroll it, so such a terminal has its
// region set back to the whole terminal after each scroll.
bool keepsRegion(const Controls& c) {
    return c.lateWrap || !c.autoMargin;
}

// The region of these rows (terminal rows), with the screen's columns as
// its margins where the screen does not fill the terminal's width and the
// terminal has margins: then a scroll moves the screen's cells only.
Region regionOf(int top, int bottom, const Controls& c) {
    Region region{top == 1 ? 0 : top, bottom == c.rows ? 0 : bottom, 0, 0};
    const bool hasMargins = !c.leftRightMargins.format.empty() && !c.marginsOff.empty();
    if (c.columns != columns && hasMargins && keepsRegion(c)) {
        const int left = onTerminal(1, c), right = onTerminal(columns, c);
        region.left = left == 1 ? 0 : left;
        region.right = right == c.columns ? 0 : right;
    }
    return region;
}

bool sameRows(const Region& a, const Region& b) {
    return a.top == b.top && a.bottom == b.bottom;
}

bool sameColumns(const Region& a, const Region& b) {
    return a.left == b.left && a.right == b.right;
}

// The bytes that set the region `to` where `from` is set.
size_t regionBytes(const Region& from, const Region& to, const Controls& c) {
    size_t size = 0;
    if (!sameRows(from, to))
        size += formatted(c.scrollRegion, regionTop(to), regionBottom(to, c)).size();
    if (!sameColumns(from, to))
        size += to.left == 0 && to.right == 0
                    ? c.marginsOff.size()
                    : formatted(c.leftRightMargins, regionLeft(to), regionRight(to, c)).size();
    return size;
}

// Sets the terminal's region where it is another; that also takes the
// cursor to a place not relied on.
void setRegion(Frame& frame, const Region& region, const Controls& c) {
    Pen& pen = frame.shown.pen;
    if (pen.region == region)
        return;
    if (!sameRows(pen.region, region))
        frame.bytes += formatted(c.scrollRegion, regionTop(region), regionBottom(region, c));
    if (!sameColumns(pen.region, region))
        frame.bytes +=
            region.left == 0 && region.right == 0
                ? c.marginsOff
                : formatted(c.leftRightMargins, regionLeft(region), regionRight(region, c));
    pen.region = region;
    pen.col = pen.row = 0;
}

// ---- Scrolling ---------------------------------------------------------------

// How the terminal moves a band: in a region whose bottom is the band's, by
// deleting or inserting lines at the band's top, or in the band's own region
// by an index at its bottom or a reverse index at its top. Where the
// terminal can set a region, the band's own is set and kept for the next
// scroll, which is then often a line feed.
struct Scrolling {
    Region region;
    bool byLines = false;
    Steps steps;          // the deletes, inserts or indexes
    size_t moveBytes = 0; // of the cursor to where the steps start, weighed
};

// The terminal column a scroll starts from on its row: where the pen is,
// when that is inside the region's margins, else the left margin.
int scrollColumn(const Pen& pen, const Region& region, const Controls& c) {
    const bool inside = pen.col >= regionLeft(region) && pen.col <= regionRight(region, c);
    return inside ? pen.col : regionLeft(region);
}

// The pen once the region is set: where it was, or nowhere known.
Pen inRegion(const Pen& pen, const Region& region) {
    Pen after = pen;
    if (!(pen.region == region)) {
        after.col = after.row = 0;
        after.region = region;
    }
    return after;
}

Scrolling scrollingFor(const Band& band, const Pen& pen, const Controls& c) {
    const bool up = band.shift > 0;
    const int distance = up ? band.shift : -band.shift;
    const bool canSetRegion = !c.scrollRegion.format.empty() && !c.wholeRegion.empty();
    // A terminal that keeps no region scrolls in the whole terminal where
    // that serves, sparing setting a region and setting it back.
    const Region& current = pen.region;
    const bool linesServe = regionBottom(current, c) == band.bottom &&
                            regionTop(current) <= band.top && band.bottom <= c.screenRows;
    // Weighed with the move on to the first row uncovered, where drawing
    // starts: a line operation leaves the cursor's column not known.
    const int firstNew = up ? band.bottom - distance + 1 : band.top;
    Scrolling best;
    best.steps.possible = false;
    size_t bestWeight = 0;
    auto weigh = [&](const Region& region, bool byLines, const Steps& steps) {
        if (!steps.possible)
            return;
        Pen at = inRegion(pen, region);
        const int row = up && !byLines ? band.bottom : band.top;
        const int col = scrollColumn(at, region, c);
        Scrolling candidate{region, byLines, steps, 0};
        candidate.moveBytes = regionBytes(current, region, c) + cheapestMove(at, col, row, c).size;
        if (!keepsRegion(c))
            candidate.moveBytes += regionBytes(region, Region{}, c);
        at.row = row;
        at.col = byLines ? 0 : col;
        const size_t weight =
            candidate.moveBytes + steps.size + cheapestMove(at, onTerminal(1, c), firstNew, c).size;
        if (!best.steps.possible || weight < bestWeight) {
            best = candidate;
            bestWeight = weight;
        }
    };
    const Steps lines = up ? timesN(c.deleteLine, c.deleteLines, distance)
                           : timesN(c.insertLine, c.insertLines, distance);
    if (canSetRegion) {
        const Region own = regionOf(band.top, band.bottom, c);
        weigh(own, true, lines);
        weigh(own, false,
              up ? timesN(c.scrollForward, c.scrollForwardBy, distance)
                 : timesN(c.scrollReverse, c.scrollReverseBy, distance));
        if (keepsRegion(c) && best.steps.possible)
            return best;
    }
    if (linesServe && sameColumns(current, regionOf(band.top, band.bottom, c)))
        weigh(current, true, lines);
    return best;
}

// The bytes the scroll's own controls take, moves included.
size_t controlBytes(const Scrolling& scrolling) {
    return scrolling.steps.size + scrolling.moveBytes;
}

// The colours the rows the scroll uncovers come in: those most of their
// blanks want; where the region reaches into the margin, the margin's.
// That holds on every terminal: one described as not erasing in colour may
// still do so (tmux under TERM=screen does). -1: the pen's, as it is.
int scrollColour(const Band& band, const Region& region, const Wanted& wanted, const Controls& c) {
    if (regionLeft(region) < onTerminal(1, c) || regionRight(region, c) > onTerminal(columns, c))
        return c.resetColours.empty() ? -1 : colours::terminalColours;
    if (!c.erasesInColour)
        return -1;
    const bool up = band.shift > 0;
    const int distance = up ? band.shift : -band.shift;
    const int firstNew = up ? band.bottom - distance + 1 : band.top;
    return commonestBlank(wanted, firstNew, firstNew + distance - 1);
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

// Rows outside the band that the scroll leaves as they are, drawn before
// it where their first change is in the pen's colours and the scroll is to
// change them: the pen then changes colours once, not there and back.
void drawBeforeScroll(Frame& frame, const Band& band, int scrollAttribute, const Wanted& wanted,
                      const Controls& c) {
    const int pen = frame.shown.pen.attribute;
    if (scrollAttribute < 0 || scrollAttribute == pen || pen < 0)
        return;
    for (int row = 1; row <= c.screenRows; ++row) {
        if (row >= band.top && row <= band.bottom)
            continue;
        const int first = nextChange(frame, wanted, row, 1);
        if (first > columns)
            continue;
        const uint8_t* cell = wantedAt(wanted, first, row);
        if (drawnAs(cell[0], cell[1], c).attribute == pen)
            drawRow(frame, wanted, row, c);
    }
}

void scroll(Frame& frame, const Band& band, const Scrolling& scrolling, const Wanted& wanted,
            const Controls& c) {
    const int scrollAttribute = scrollColour(band, scrolling.region, wanted, c);
    drawBeforeScroll(frame, band, scrollAttribute, wanted, c);
    if (scrollAttribute == colours::terminalColours)
        setTerminalColours(frame, c);
    else if (scrollAttribute >= 0)
        setColour(frame, scrollAttribute, c);
    setRegion(frame, scrolling.region, c);
    // Where the cursor has to be: a line operation works on the cursor's
    // row, an index at the region's bottom, a reverse index at its top;
    // either from any column inside the margins.
    const bool up = band.shift > 0;
    const int row = up && !scrolling.byLines ? band.bottom : band.top;
    Pen& pen = frame.shown.pen;
    const int col = scrollColumn(pen, scrolling.region, c);
    append(frame.bytes, cheapestMove(pen, col, row, c));
    append(frame.bytes, scrolling.steps);
    pen.row = row;
    // A line operation may leave the cursor at the margin; an index keeps
    // its column.
    pen.col = scrolling.byLines ? 0 : col;
    scrollShown(frame.shown, band, c);
    if (!keepsRegion(c))
        setRegion(frame, Region{}, c);
    // The band's rows first, where the pen is and in the colours the
    // uncovered rows came in; the rest after.
    for (int bandRow = band.top; bandRow <= band.bottom; ++bandRow)
        drawRow(frame, wanted, bandRow, c);
}

// After a scroll the pen stands where the next one most likely goes on
// from (a held key, the wheel), in the colours of the rows it uncovers.
// Other rows that changed (the status bar's) are drawn between a save and a
// restore of the cursor, which takes the pen back there in 4 bytes, not in
// a move and a change of colours at the next scroll.
void drawAsideFromPen(Frame& frame, const Wanted& wanted, const Band& band, const Controls& c) {
    if (c.saveCursor.empty() || c.restoreCursor.empty() || wanted.cursorVisible)
        return;
    const size_t mark = frame.bytes.size();
    const Pen kept = frame.shown.pen;
    frame.bytes += c.saveCursor;
    const size_t saved = frame.bytes.size();
    drawScreen(frame, wanted, c, band);
    if (frame.bytes.size() == saved) {
        frame.bytes.resize(mark);
        return;
    }
    frame.bytes += c.restoreCursor;
    frame.shown.pen.col = kept.col;
    frame.shown.pen.row = kept.row;
    frame.shown.pen.attribute = kept.attribute;
}

// ---- The whole frame -----------------------------------------------------------

// Clears the screen: blank in the colour most cells want where the terminal
// erases in colour and the screen fills it, else not known.
Frame cleared(const Shown& shown, const Wanted& wanted, const Controls& c) {
    Frame frame = startFrame(shown);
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

Frame finished(Frame frame, const Wanted& wanted, const Controls& c, const Band& drawn = {}) {
    drawScreen(frame, wanted, c, drawn);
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
    const Scrolling scrolling = found ? scrollingFor(found->band, shown.pen, c) : Scrolling{};
    if (!found || !scrolling.steps.possible)
        return finished(startFrame(std::move(shown)), wanted, c);
    const bool clearWin = static_cast<size_t>(found->cellsSaved) > 2 * controlBytes(scrolling);
    std::optional<Frame> inPlace;
    if (!clearWin)
        inPlace = finished(startFrame(shown), wanted, c);
    Frame scrolled = startFrame(std::move(shown));
    scroll(scrolled, found->band, scrolling, wanted, c);
    drawAsideFromPen(scrolled, wanted, found->band, c);
    scrolled = finished(std::move(scrolled), wanted, c, found->band);
    if (inPlace && inPlace->bytes.size() <= scrolled.bytes.size())
        return std::move(*inPlace);
    return scrolled;
}

} // namespace

std::string releaseRegion(Shown& shown, const Controls& c) {
    Frame frame{{}, std::move(shown)};
    setRegion(frame, Region{}, c);
    shown = std::move(frame.shown);
    return frame.bytes;
}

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
