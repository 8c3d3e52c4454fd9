#include "output.hpp"

#include <cstdarg>

void print(std::FILE* out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The analyzer loses the va_start when it checks several files in one run.
    static_cast<void>(std::vfprintf(out, format, arguments)); // NOLINT(clang-analyzer-valist.*)
    va_end(arguments);
}
