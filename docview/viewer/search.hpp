// Forward search through the document, page by page, with highlighting.
#pragma once

#include "screen/text_window.hpp"
#include "viewer/windows.hpp"

#include <cstdint>
#include <optional>

// What the search keeps from one search to the next.
struct SearchState {
    bool caseSensitive = false; // the dialog's case toggle
    char text[33] = "";         // what the dialog's field edits
    // What is searched for: the text, upper-cased unless case mattered when
    // it was taken. A repeated search matches it as it was made.
    char pattern[33] = "";
    bool patternCaseSensitive = false;
};

enum class Direction { forward, backward };

extern const char searchModeStatus[];

// Asks for the text and the case, then shows each page from line `from` on,
// in this direction, that holds a match. Returns the line of the page the
// user stopped on, or the page from `from` when the search ended (a page
// further up when the screen grew meanwhile). Nothing when the dialog was
// left: it put back what it covered, and the screen is the caller's again.
std::optional<int16_t> runSearch(SearchState& search, ViewerWindows& windows, int16_t from,
                                 Direction direction);

// The last search again, without the dialog, from the page after (or
// before) the one from line `from`; the dialog when there was none yet.
std::optional<int16_t> repeatSearch(SearchState& search, ViewerWindows& windows, int16_t from,
                                    Direction direction);

// The capital of a code page 437 letter that has one (a-z, é, ä, ö, ...);
// every other byte as it is. A search that ignores case compares these.
uint8_t upperCaseCp437(uint8_t ch);

bool askSearchText(SearchState& search);
void drawCaseToggle(TextWindow& dialog, bool caseSensitive, int16_t col, int16_t row);
bool askCaseSensitivity(TextWindow& dialog, SearchState& search, int16_t col, int16_t row);
bool hasVisibleChar(const char* text);
bool pageHasMatch(const SearchState& search, int16_t first);
void markMatches(const SearchState& search, TextWindow& pane, int16_t first);
