/*
 * Reduces four picture cells to one block glyph in two colours. The foreground look is chosen
 * first, then the background from the looks that differ from it, and last a bit mask of the
 * quadrants matching the foreground picks the glyph. Rarity is judged by the counts passed in, not
 * by the four quadrants.
 */
#include "character_cell.hpp"

namespace {

// By the quadrants in the foreground: bit 0 upper left, 1 upper right, 2
// lower left, 3 lower right.
constexpr const char* quadrantGlyphs[16] = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", " ",
};

int countOf(const Quadrants& quadrants, const PictureCell& look) {
    int count = 0;
    for (const PictureCell& quadrant : quadrants) {
        count += quadrant == look ? 1 : 0;
    }
    return count;
}

} // namespace

CharacterCell characterFor(const Quadrants& quadrants, const LookCounts& counts) {
    PictureCell foreground = quadrants[0];
    for (const PictureCell& quadrant : quadrants) {
        if (rarer(counts, quadrant, foreground)) {
            foreground = quadrant;
        }
    }
    // Past this return at least one quadrant differs from the foreground, so background is set
    // before it is dereferenced and the mask cannot be 15.
    if (countOf(quadrants, foreground) == 4) {
        return {quadrantGlyphs[0], foreground, foreground};
    }
    const PictureCell* background = nullptr;
    for (const PictureCell& quadrant : quadrants) {
        if (quadrant == foreground) {
            continue;
        }
        if (background == nullptr) {
            background = &quadrant;
            continue;
        }
        const int count = countOf(quadrants, quadrant);
        const int best = countOf(quadrants, *background);
        if (count > best || (count == best && rarer(counts, quadrant, *background))) {
            background = &quadrant;
        }
    }
    // With looks A, B, C, C and B the rarest, the mask is 2 (upper right) and C, two against one,
    // is the background, so A's quadrant shows C.
    int mask = 0;
    for (int index = 0; index < 4; ++index) {
        mask |= quadrants[static_cast<std::size_t>(index)] == foreground ? 1 << index : 0;
    }
    return {quadrantGlyphs[mask], foreground, *background};
}
