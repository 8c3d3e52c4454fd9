#include "platform/terminal/cursor_moves.hpp"

#include <algorithm>

namespace terminal {

namespace {

constexpr Steps impossible() {
    Steps none;
    none.possible = false;
    return none;
}

// Both in turn; not possible when either is not.
Steps then(Steps first, const Steps& second) {
    if (!first.possible || !second.possible)
        return impossible();
    size_t used = 0;
    while (used < first.steps.size() && first.steps[used].control != nullptr)
        ++used;
    for (const Steps::Step& step : second.steps)
        if (step.control != nullptr)
            first.steps[used++] = step;
    first.size += second.size;
    return first;
}

void keepShorter(Steps& best, const Steps& candidate) {
    if (candidate.possible && (!best.possible || candidate.size < best.size))
        best = candidate;
}

// Where a carriage return takes the cursor: the first column, unless a left
// margin is set, where terminals differ (xterm goes to the margin, others
// to the first column); 0 then.
int carriageReturnTo(const Pen& pen) {
    return pen.region.left == 0 ? 1 : 0;
}

Steps horizontal(const Pen& pen, int col, const Controls& c) {
    if (pen.col == col)
        return {};
    Steps best = sent(formatted(c.toColumn, col));
    if (const int margin = carriageReturnTo(pen); margin == col)
        keepShorter(best, sent(c.carriageReturn));
    else if (margin > 0 && margin < col)
        keepShorter(best, then(sent(c.carriageReturn), timesN(c.right, c.rightBy, col - margin)));
    if (pen.col > 0)
        keepShorter(best, pen.col < col ? timesN(c.right, c.rightBy, col - pen.col)
                                        : timesN(c.left, c.leftBy, pen.col - col));
    return best;
}

Steps vertical(const Pen& pen, int row, const Controls& c) {
    if (pen.row == row)
        return {};
    Steps best = sent(formatted(c.toRow, row));
    const int top = regionTop(pen.region), bottom = regionBottom(pen.region, c);
    const bool crossesBottom = pen.row <= bottom && row > bottom;
    const bool crossesTop = pen.row >= top && row < top;
    if (pen.row > 0 && !crossesBottom && !crossesTop)
        keepShorter(best, pen.row < row ? timesN(c.down, c.downBy, row - pen.row)
                                        : timesN(c.up, c.upBy, pen.row - row));
    return best;
}

} // namespace

int regionTop(const Region& region) {
    return region.top > 0 ? region.top : 1;
}

int regionBottom(const Region& region, const Controls& c) {
    return region.bottom > 0 ? region.bottom : c.rows;
}

int regionLeft(const Region& region) {
    return region.left > 0 ? region.left : 1;
}

int regionRight(const Region& region, const Controls& c) {
    return region.right > 0 ? region.right : c.columns;
}

Steps cheapestMove(const Pen& pen, int col, int row, const Controls& c) {
    if (pen.col == col && pen.row == row)
        return {};
    // Across first: a carriage return or a column move also ends a wrap
    // still pending after the last column.
    Steps best = then(horizontal(pen, col, c), vertical(pen, row, c));
    if (col == 1 && row == 1)
        keepShorter(best, sent(c.home));
    // No cup is shorter than the one to the first row and column, so a way
    // along the axes that short needs no cup formatted.
    if (!best.possible || best.size > formatted(c.moveTo, 1, 1).size())
        keepShorter(best, sent(formatted(c.moveTo, row, col)));
    return best;
}

size_t leastMoveToRow(const Pen& pen, int row, const Controls& c) {
    if (pen.row == row)
        return 0;
    // Every way is a vertical move after the horizontal one, home, or a cup
    // (none shorter than the one to the first row and column).
    size_t least = std::min(vertical(pen, row, c).size, formatted(c.moveTo, 1, 1).size());
    if (row == 1 && !c.home.empty())
        least = std::min(least, c.home.size());
    return least;
}

void append(std::string& bytes, const Steps& steps) {
    for (const Steps::Step& step : steps.steps)
        for (int i = 0; i < step.times; ++i)
            bytes += *step.control;
}

} // namespace terminal
