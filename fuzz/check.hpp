// The fuzzers' assertion: a broken property traps, which libFuzzer reports
// as a crash and keeps the input for.
#pragma once

inline void check(bool condition) {
    if (!condition)
        __builtin_trap();
}
