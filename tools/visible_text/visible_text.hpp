// Text from files, file names and command lines made safe to show: control
// and format characters (C0, C1, bidirectional overrides and the like) would
// act on the terminal or reorder what it shows, so they are named instead,
// and bytes that are not UTF-8 are escaped, since an image's text must be.
#pragma once

#include <string>
#include <string_view>

// Control characters, format characters and the line and paragraph
// separators: characters a message shows as their code point only.
bool isControlOrFormat(char32_t character);

// "U+XXXX" (at least four hex digits).
std::string codePointName(char32_t character);

// The UTF-8 text with each control or format character as "U+XXXX" and each
// byte that is not UTF-8 as "\xNN".
std::string visibleText(std::string_view text);
