// Forward search through the document, page by page, with highlighting.
#pragma once

#include "screen/text_window.hpp"
#include "viewer/windows.hpp"

#include <cstdint>

// What the search keeps from one search to the next.
struct SearchState {
    bool caseSensitive = false;
    char text[33] = "";    // what the dialog's field edits
    char pattern[33] = ""; // what is searched for: the text, upper-cased unless case matters
};

extern const char searchModeStatus[];

// Asks for the text and the case, then shows each page from line `from` on
// that holds a match. Returns the line of the page the user stopped on, or
// `from` when the search ended or was left.
int16_t runSearch(SearchState& search, ViewerWindows& windows, int16_t from);

bool askSearchText(SearchState& search);
void drawCaseToggle(TextWindow& dialog, bool caseSensitive, int16_t col, int16_t row);
bool askCaseSensitivity(TextWindow& dialog, SearchState& search, int16_t col, int16_t row);
bool hasVisibleChar(const char* text);
bool pageHasMatch(const SearchState& search, int16_t first);
void markMatches(const SearchState& search, TextWindow& pane, int16_t first);
