#include "cursor_moves.hpp"

#include <optional>

namespace terminal {

namespace {

// A way to move, or none when the terminal has no control for it.
using Way = std::optional<std::string>;

void keepShorter(Way& best, const std::string& candidate) {
    if (!candidate.empty() && (!best || candidate.size() < best->size()))
        best = candidate;
}

Way horizontal(const Pen& pen, int col, const Controls& c) {
    if (pen.col == col)
        return std::string();
    Way best;
    keepShorter(best, c.toColumn[static_cast<size_t>(col)]);
    if (!c.carriageReturn.empty()) {
        if (col == 1)
            keepShorter(best, c.carriageReturn);
        else if (const std::string right = timesN(c.right, c.rightBy, col - 1); !right.empty())
            keepShorter(best, c.carriageReturn + right);
    }
    if (pen.col > 0)
        keepShorter(best, pen.col < col ? timesN(c.right, c.rightBy, col - pen.col)
                                        : timesN(c.left, c.leftBy, pen.col - col));
    return best;
}

Way vertical(const Pen& pen, int row, const Controls& c) {
    if (pen.row == row)
        return std::string();
    Way best;
    keepShorter(best, c.toRow[static_cast<size_t>(row)]);
    if (pen.row > 0)
        keepShorter(best, pen.row < row ? timesN(c.down, c.downBy, row - pen.row)
                                        : timesN(c.up, c.upBy, pen.row - row));
    return best;
}

} // namespace

std::string timesN(const std::string& single, const std::vector<std::string>& counted, int n) {
    const std::string* once =
        static_cast<size_t>(n) < counted.size() && !counted[static_cast<size_t>(n)].empty()
            ? &counted[static_cast<size_t>(n)]
            : nullptr;
    if (single.empty() ||
        (once != nullptr && once->size() <= single.size() * static_cast<size_t>(n)))
        return once != nullptr ? *once : std::string();
    std::string repeated;
    for (int i = 0; i < n; ++i)
        repeated += single;
    return repeated;
}

std::string cheapestMove(const Pen& pen, int col, int row, const Controls& c) {
    if (pen.col == col && pen.row == row)
        return {};
    Way best = c.moveTo[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (col == 1 && row == 1)
        keepShorter(best, c.home);
    // Across first: a carriage return or a column move also ends a wrap
    // still pending after the last column.
    const Way across = horizontal(pen, col, c), upOrDown = vertical(pen, row, c);
    if (across && upOrDown)
        keepShorter(best, *across + *upOrDown);
    return *best;
}

} // namespace terminal
