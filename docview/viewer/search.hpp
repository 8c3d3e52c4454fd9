// Forward search through the document, page by page, with highlighting.
#pragma once

#include <cstdint>

extern int16_t caseSensitive;
extern char searchText[33];
extern char searchPattern[33];
extern const char searchModeStatus[];

void runSearch();
bool askSearchText();
void drawCaseToggle(int16_t col, int16_t row);
bool askCaseSensitivity(int16_t col, int16_t row);
bool hasVisibleChar();
bool pageHasMatch(int16_t first);
void markMatches(int16_t first);

// Back to the start values: case off, both texts empty (for tests).
void resetSearch();
