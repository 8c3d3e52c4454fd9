#pragma once

#include <string>
#include <string_view>

// Text from a file or a command line made safe to show: on a terminal a
// control character would act instead of showing, and an image's text must
// be UTF-8. Each control or format character (C0, DEL, C1, the bidirectional
// and zero-width ones) is shown as "U+XXXX" and each byte that is not UTF-8
// as "\xNN"; the rest is kept as it is.
std::string visibleText(std::string_view text);
