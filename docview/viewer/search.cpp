#include "viewer/search.hpp"

#include "document/document.hpp"
#include "input/keys.hpp"
#include "input/line_editor.hpp"
#include "input/message_box.hpp"
#include "platform/platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/page.hpp"

#include <array>
#include <cstring>
#include <string>

const char searchModeStatus[] =
    " |04[ SEARCH MODE ]|00           \xB3 Find Again |04Space bar|00 \xB3              End "
    "Search |04ESC ";

namespace {

// Where the dialog has its text field and its case toggle.
constexpr FieldPlace searchField{5, 2, 32};
constexpr FieldStyle searchFieldStyle{colour::yellow, colour::blue, lightShade};
constexpr int16_t toggleCol = 16;
constexpr int16_t toggleRow = 5;

// The code page 437 letters that have both cases in it, small then capital.
constexpr uint8_t caseCp437Pairs[][2] = {
    {0x81, 0x9A}, // ü Ü
    {0x82, 0x90}, // é É
    {0x84, 0x8E}, // ä Ä
    {0x86, 0x8F}, // å Å
    {0x87, 0x80}, // ç Ç
    {0x91, 0x92}, // æ Æ
    {0x94, 0x99}, // ö Ö
    {0xA4, 0xA5}, // ñ Ñ
    {0xE5, 0xE4}, // σ Σ
    {0xED, 0xE8}, // φ Φ
};

// Each byte's capital, looked up for every character a search that ignores
// case compares.
constexpr std::array<uint8_t, 256> capitals = [] {
    std::array<uint8_t, 256> table{};
    for (size_t ch = 0; ch < table.size(); ++ch)
        table[ch] = static_cast<uint8_t>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    for (const auto& pair : caseCp437Pairs)
        table[pair[0]] = pair[1];
    return table;
}();

void upperCase(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(upperCaseCp437(static_cast<uint8_t>(*text)));
}

// The line as matching sees it: upper-cased unless case matters.
std::string workCopy(const SearchState& search, int16_t line) {
    std::string copy = documentLine(line);
    if (!search.patternCaseSensitive)
        upperCase(copy.data());
    return copy;
}

} // namespace

uint8_t upperCaseCp437(uint8_t ch) {
    return capitals[ch];
}

bool hasVisibleChar(const char* text) {
    for (const char* p = text; *p; ++p)
        if (keyInSet(static_cast<uint8_t>(*p), "!..~\x80..\xFE")) // 0xFF is a blank
            return true;
    return false;
}

void drawCaseToggle(TextWindow& dialog, bool caseSensitive, int16_t col, int16_t row) {
    const int noCol = col + 5;
    if (caseSensitive) {
        dialog.writeColoured("YES", col, row, colour::yellow, colour::blue);
        dialog.writeColoured("no", noCol, row, dialog.foreground(), dialog.background());
    } else {
        dialog.writeColoured("NO", noCol, row, colour::yellow, colour::blue);
        dialog.writeColoured("yes", col, row, dialog.foreground(), dialog.background());
    }
    dialog.gotoXY(col + 7, row);
}

bool askCaseSensitivity(TextWindow& dialog, SearchState& search, int16_t col, int16_t row) {
    platform::setCursorShape(platform::CursorShape::normal);
    Key pressed{};
    for (;;) {
        drawCaseToggle(dialog, search.caseSensitive, col, row);
        pressed = platform::readKeyPress();
        if (pressed == Key::enter || pressed == Key::esc)
            break;
        if (pressed == typedCharacter('y') || pressed == typedCharacter('Y'))
            search.caseSensitive = true;
        else if (pressed == typedCharacter('n') || pressed == typedCharacter('N'))
            search.caseSensitive = false;
        // The PC reads an extended key as two characters, 0 and its scan
        // code, so it turns the answer over twice.
        else if (!isExtendedKey(pressed))
            search.caseSensitive = !search.caseSensitive;
    }
    platform::setCursorShape(platform::CursorShape::hidden);
    return pressed == Key::enter;
}

bool askSearchText(SearchState& search) {
    TextWindow dialog(centred, 10, 40, 5, colour::black, colour::lightGrey);
    dialog.open(Saving::background);
    dialog.write("Enter text string to search for:", centred, 1);
    dialog.write("Case-sensitive search?", centred, 4);
    drawCaseToggle(dialog, search.caseSensitive, toggleCol, toggleRow);

    bool accepted = false;
    for (;;) {
        if (!editLine(dialog, search.text, searchField, searchFieldStyle, false))
            break;
        if (!hasVisibleChar(search.text) ||
            !askCaseSensitivity(dialog, search, toggleCol, toggleRow))
            continue;
        std::memcpy(search.pattern, search.text, sizeof search.pattern);
        search.patternCaseSensitive = search.caseSensitive;
        if (!search.caseSensitive)
            upperCase(search.pattern);
        accepted = true;
        break;
    }
    dialog.close();
    return accepted;
}

bool pageHasMatch(const SearchState& search, int16_t first) {
    for (int16_t i = first; i <= lastLineOfPage(first); ++i)
        if (workCopy(search, i).find(search.pattern) != std::string::npos)
            return true;
    return false;
}

void markMatches(const SearchState& search, TextWindow& pane, int16_t first) {
    const size_t length = std::strlen(search.pattern);
    if (length == 0)
        return; // an empty pattern would match everywhere without advancing
    for (int16_t i = first; i <= lastLineOfPage(first); ++i) {
        const std::string line = workCopy(search, i);
        const auto row = static_cast<int16_t>(i - first + 1);
        for (size_t m = line.find(search.pattern); m != std::string::npos;
             m = line.find(search.pattern, m + length))
            pane.recolour(static_cast<int>(m + 1), row, colour::red, static_cast<int>(length));
    }
}

namespace {

int16_t pageAfter(int16_t page, Direction direction) {
    return direction == Direction::forward ? nextPageStart(page) : previousPageStart(page);
}

// Whether no page lies beyond this one in the direction.
bool isLastPage(int16_t page, Direction direction) {
    return direction == Direction::forward ? lastLineOfPage(page) >= lastLine : page == 0;
}

// Until a key, so that the news is not missed.
void showEndOfSearch() {
    messageBox("  End of Search!  ", centred, 12, colour::black, colour::lightGrey, 0);
}

// Search mode: shows each page from `page` on that holds a match. Space
// goes on in the direction, n and N go on forward and backward, Esc stops.
int16_t showMatches(const SearchState& search, ViewerWindows& windows, int16_t from, int16_t page,
                    Direction direction, bool lastPageSeen) {
    int16_t shown = -1; // the page drawn with its marks; -1 while the viewer's is shown
    windows.statusBar.writeCoded(searchModeStatus, 1, 1);
    // The pane takes every row there is now; every page stays a full one.
    const platform::ScopedRelayout relayout([&] {
        from = fittingPageStart(from);
        page = fittingPageStart(page);
        lastPageSeen = isLastPage(page, direction);
        windows.statusBar.writeCoded(searchModeStatus, 1, 1);
        if (shown < 0) {
            drawPage(windows.pane, from);
            return;
        }
        shown = fittingPageStart(shown);
        drawPage(windows.pane, shown);
        markMatches(search, windows.pane, shown);
    });
    for (;;) {
        if (pageHasMatch(search, page)) {
            drawPage(windows.pane, page);
            markMatches(search, windows.pane, page);
            shown = page;
            static constexpr Key stopKeys[] = {Key::esc};
            const Key pressed = readKey({" nN", stopKeys}, false);
            if (pressed == Key::esc)
                return page;
            if (pressed != typedCharacter(' ')) {
                direction =
                    pressed == typedCharacter('n') ? Direction::forward : Direction::backward;
                lastPageSeen = isLastPage(page, direction);
            }
        }
        if (lastPageSeen) {
            showEndOfSearch();
            return from;
        }
        page = pageAfter(page, direction);
        lastPageSeen = isLastPage(page, direction);
    }
}

} // namespace

std::optional<int16_t> runSearch(SearchState& search, ViewerWindows& windows, int16_t from,
                                 Direction direction) {
    if (!askSearchText(search))
        return std::nullopt;
    // The screen may have grown while the dialog was open.
    from = fittingPageStart(from);
    return showMatches(search, windows, from, from, direction, false);
}

std::optional<int16_t> repeatSearch(SearchState& search, ViewerWindows& windows, int16_t from,
                                    Direction direction) {
    if (search.pattern[0] == '\0')
        return runSearch(search, windows, from, direction);
    if (isLastPage(from, direction)) {
        windows.statusBar.writeCoded(searchModeStatus, 1, 1);
        showEndOfSearch();
        // The screen may have grown while the notice waited.
        return fittingPageStart(from);
    }
    const int16_t page = pageAfter(from, direction);
    return showMatches(search, windows, from, page, direction, isLastPage(page, direction));
}
