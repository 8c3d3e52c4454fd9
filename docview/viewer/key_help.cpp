/*
 * Draws two tables of keys and meanings in a window over the current screen, waits for a key,
 * drops it and puts the covered cells back.
 */
#include "viewer/key_help.hpp"

#include "platform/platform.hpp"
#include "screen/text_window.hpp"

namespace {

struct KeyLine {
    const char* keys;
    const char* meaning;
};

constexpr KeyLine viewerKeys[] = {
    {"Up Down j k", "one line (the mouse too)"},
    {"PgUp PgDn b Space", "one page"},
    {"Home End g G", "the start, the end"},
    {"F1 /", "search forward"},
    {"?", "search backward"},
    {"n N", "the last search again: forward, backward"},
    {"F2", "print; Ctrl-X stops"},
    {"Ctrl-L", "repaint the screen"},
    {"h", "this list"},
    {"Esc q", "leave the viewer"},
};

constexpr KeyLine searchModeKeys[] = {
    {"Space", "the next page with a match"},
    {"n N", "the next one forward, backward"},
    {"Esc", "stop on the page shown"},
};

// The longest key text, 17 characters, ends at column 18, clear of the meanings.
constexpr int16_t keysColumn = 2;
constexpr int16_t meaningColumn = 21;

void writeKeyLine(TextWindow& window, const KeyLine& line, int16_t row) {
    window.writeColoured(line.keys, keysColumn, row, colour::red, window.background());
    window.write(line.meaning, meaningColumn, row);
}

} // namespace

void showKeyHelp() {
    // The text fills the height exactly: viewer keys on rows 2 to 11, search keys on 14 to 16, the
    // closing line on 18. Another table entry needs a taller window.
    TextWindow help(centred, 4, 62, 18, colour::black, colour::lightGrey);
    help.open(Saving::background);
    int16_t row = 1;
    help.write("Keys of the viewer", centred, row++);
    for (const KeyLine& line : viewerKeys)
        writeKeyLine(help, line, row++);
    help.write("In search mode", centred, ++row);
    ++row;
    for (const KeyLine& line : searchModeKeys)
        writeKeyLine(help, line, row++);
    help.write("Any key closes this list.", centred, ++row);
    platform::readKeyPress();
    // The destructor alone would free the slot but leave the list on the screen.
    help.close();
}
