#pragma once

#include <cstdio>

// printf to out, best effort: a full or closed output must not stop the
// rewrite. Formats are always literals of this program, checked by the compiler.
[[gnu::format(printf, 2, 3)]] void print(std::FILE* out, const char* format, ...);
