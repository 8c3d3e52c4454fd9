#include "viewer/search.hpp"

#include "document/document.hpp"
#include "input/keys.hpp"
#include "input/message_box.hpp"
#include "platform/platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/program.hpp"
#include "viewer/viewer.hpp"

#include <cstring>
#include <string>

int16_t caseSensitive = 0;
char searchText[33] = "";
char searchPattern[33] = "";

const char searchModeStatus[] =
    " |04[ SEARCH MODE ]|00           \xB3 Find Again |04Space bar|00 \xB3              End "
    "Search |04ESC ";

namespace {

// Where the dialog has its text field and its case toggle.
constexpr int16_t fieldCol = 5;
constexpr int16_t fieldRow = 2;
constexpr int16_t fieldWidth = 32;
constexpr int16_t toggleCol = 16;
constexpr int16_t toggleRow = 5;

// The dialog while askSearchText shows it; the case toggle draws into it.
TextWindow* searchDialog = nullptr;

void upperCase(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(upperCaseAscii(*text));
}

// The line as matching sees it: upper-cased unless case matters.
std::string workCopy(int16_t line) {
    std::string copy = documentLine(line);
    if (!caseSensitive)
        upperCase(copy.data());
    return copy;
}

} // namespace

void resetSearch() {
    caseSensitive = 0;
    searchText[0] = '\0';
    searchPattern[0] = '\0';
}

bool hasVisibleChar() {
    for (const char* p = searchText; *p; ++p)
        if (keyInSet(static_cast<uint8_t>(*p), "!..~\x80..\xFE")) // 0xFF is a blank
            return true;
    return false;
}

void drawCaseToggle(int16_t col, int16_t row) {
    TextWindow& dialog = *searchDialog;
    const int16_t noCol = static_cast<int16_t>(col + 5);
    if (caseSensitive) {
        dialog.writeColoured("YES", col, row, colour::yellow, colour::blue);
        dialog.writeColoured("no", noCol, row, dialog.foreground(), dialog.background());
    } else {
        dialog.writeColoured("NO", noCol, row, colour::yellow, colour::blue);
        dialog.writeColoured("yes", col, row, dialog.foreground(), dialog.background());
    }
    dialog.gotoXY(static_cast<int16_t>(col + 7), row);
}

bool askCaseSensitivity(int16_t col, int16_t row) {
    platform::setCursorShape(platform::CursorShape::normal);
    int c = 0;
    for (;;) {
        drawCaseToggle(col, row);
        // Character by character: an extended key is two characters and so
        // flips the setting twice.
        c = platform::readChar();
        if (c == key::enter || c == key::esc)
            break;
        caseSensitive = caseSensitive ? 0 : 1;
    }
    platform::setCursorShape(platform::CursorShape::hidden);
    return c == key::enter;
}

bool askSearchText() {
    TextWindow dialog(centred, 10, 40, 5, colour::black, colour::lightGrey);
    searchDialog = &dialog;
    dialog.open(saveBackground);
    inputBg = colour::blue;
    fillChar = lightShade;
    dialog.write("Enter text string to search for:", centred, 1);
    dialog.write("Case-sensitive search?", centred, 4);
    drawCaseToggle(toggleCol, toggleRow);

    bool accepted = false;
    for (;;) {
        if (!dialog.editLine(searchText, fieldCol, fieldRow, fieldWidth, 0))
            break;
        if (!hasVisibleChar() || !askCaseSensitivity(toggleCol, toggleRow))
            continue;
        std::memcpy(searchPattern, searchText, sizeof searchPattern);
        if (!caseSensitive)
            upperCase(searchPattern);
        accepted = true;
        break;
    }
    dialog.close();
    searchDialog = nullptr;
    return accepted;
}

bool pageHasMatch(int16_t first) {
    for (int16_t i = first; i <= lastLineOfPage(first); ++i)
        if (workCopy(i).find(searchPattern) != std::string::npos)
            return true;
    return false;
}

void markMatches(int16_t first) {
    const size_t length = std::strlen(searchPattern);
    if (length == 0)
        return; // an empty pattern would match everywhere without advancing
    for (int16_t i = first; i <= lastLineOfPage(first); ++i) {
        const std::string line = workCopy(i);
        const auto row = static_cast<int16_t>(i - first + 1);
        for (size_t m = line.find(searchPattern); m != std::string::npos;
             m = line.find(searchPattern, m + length))
            textPane->recolour(static_cast<int16_t>(m + 1), row, colour::red,
                               static_cast<int16_t>(length));
    }
}

void runSearch() {
    if (!askSearchText())
        return;
    int16_t page = topLine;
    bool lastPageSeen = false;
    statusBar->writeCoded(searchModeStatus, 1, 1);
    for (;;) {
        if (pageHasMatch(page)) {
            drawPage(page);
            markMatches(page);
            if (readKey(" \x1b", "", false) == key::esc) {
                topLine = page;
                return;
            }
        }
        if (lastPageSeen) {
            messageBox("  End of Search!  ", centred, 12, colour::black, colour::lightGrey,
                       noticeMilliseconds);
            return;
        }
        page = nextPageStart(page);
        if (lastLineOfPage(page) >= lastLine)
            lastPageSeen = true;
    }
}
