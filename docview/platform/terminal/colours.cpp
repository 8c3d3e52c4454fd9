#include "colours.hpp"

#include <curses.h>

namespace terminal::colours {

namespace {

enum class Palette { none, eight, sixteen };
Palette palette = Palette::none;

int foregroundOf(uint8_t attribute) {
    return attribute & 0x0F;
}
int backgroundOf(uint8_t attribute) {
    return (attribute >> 4) & 0x07;
}
bool blinks(uint8_t attribute) {
    return (attribute & 0x80) != 0;
}

// Pair numbers: 1 + fg + 16 * bg with sixteen colours. With eight, whose
// terminals often have just 64 pairs, fg + 8 * bg in terminal colours,
// except that white on black is pair 0, which curses draws as white on
// black, and pair 7 takes black on black.
short pairOf(int ansiFg, int ansiBg) {
    if (palette == Palette::sixteen)
        return static_cast<short>(1 + ansiFg + 16 * ansiBg);
    const int pair = ansiFg + 8 * ansiBg;
    return static_cast<short>(pair == 7 ? 0 : pair == 0 ? 7 : pair);
}

// The names are all string capabilities, so an absent one is null.
std::string capability(const char* name, int parameter) {
    const char* format = tigetstr(name);
    return format == nullptr ? std::string() : std::string(tiparm(format, parameter));
}

std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace

int ansiOfPc(int pcColour) {
    return (pcColour & 8) | ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

void setUp() {
    if (!has_colors() || start_color() != OK)
        return;
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
        palette = Palette::sixteen;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(pairOf(fg, bg), static_cast<short>(fg), static_cast<short>(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        palette = Palette::eight;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (pairOf(fg, bg) != 0)
                    init_pair(pairOf(fg, bg), static_cast<short>(fg), static_cast<short>(bg));
    }
}

Look lookOf(uint8_t attribute) {
    Look look{0, blinks(attribute) ? A_BLINK : A_NORMAL};
    const int fg = ansiOfPc(foregroundOf(attribute));
    const int bg = ansiOfPc(backgroundOf(attribute));
    if (palette == Palette::sixteen) {
        look.pair = pairOf(fg, bg);
    } else if (palette == Palette::eight) {
        look.pair = pairOf(fg & 7, bg);
        if (fg & 8)
            look.attributes |= A_BOLD;
    }
    return look;
}

std::string resetString() {
    return capability("sgr0");
}

std::string controlString(uint8_t attribute) {
    std::string control = resetString();
    if (blinks(attribute))
        control += capability("blink");
    if (palette == Palette::none)
        return control;
    int fg = ansiOfPc(foregroundOf(attribute));
    if (palette == Palette::eight && (fg & 8)) {
        control += capability("bold");
        fg &= 7;
    }
    control += capability("setaf", fg);
    control += capability("setab", ansiOfPc(backgroundOf(attribute)));
    return control;
}

} // namespace terminal::colours
