// Every terminal description on this system, read by docview's own reader,
// against what the terminal library makes of it. On its own because term.h
// defines names such as `columns` and `lines` as macros.
#include "platform/terminal/parameters.hpp"
#include "platform/terminal/terminfo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <curses.h>
#include <term.h>

namespace terminal::terminfo {
namespace {

// tputs takes a plain function pointer, so the lambda cannot capture and reaches its target
// through a static pointer. That pointer is set only during the call, so this must not be run from
// two threads at once. The line count of 1 keeps proportional delays at their base length.
std::string libraryPadded(const char* control) {
    static std::string* into = nullptr;
    std::string bytes;
    into = &bytes;
    (void)tputs(control, 1, [](int byte) {
        into->push_back(static_cast<char>(byte));
        return byte;
    });
    into = nullptr;
    return bytes;
}

// With an error code, a folder that does not exist gives an empty walk and not an exception. A
// type found in both places is listed, and compared, twice.
std::vector<std::string> systemTypes() {
    std::vector<std::string> types;
    for (const char* place : {"/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code ignored;
        for (const auto& file : std::filesystem::recursive_directory_iterator(place, ignored))
            if (file.is_regular_file())
                types.push_back(file.path().filename().string());
    }
    return types;
}

TEST(TerminalDescription, EverySystemDescriptionReadsAsTheTerminalLibraryReadsIt) {
    const char* plain[] = {"bel",   "cr",   "clear", "el",  "home",  "cud1", "civis", "cub1",
                           "cnorm", "cuf1", "cuu1",  "dl1", "blink", "bold", "smcup", "sgr0",
                           "rmcup", "il1",  "rc",    "sc",  "ind",   "ri",   "mgc",   "kmous"};
    const char* numbered[] = {"cup", "hpa", "vpa",  "csr", "cuf", "cub",   "cud",   "cuu",
                              "dl",  "il",  "indn", "rin", "ech", "smglr", "setaf", "setab"};
    const std::pair<int, int> numbers[] = {{0, 0}, {4, 9}, {23, 79}, {59, 199}, {15, 0}, {255, 0}};
    const std::vector<std::string> types = systemTypes();
    ASSERT_FALSE(types.empty());
    int compared = 0;
    for (const std::string& type : types) {
        int error = 0;
        // Given a place for the error, setupterm returns on an unknown type; with a null pointer
        // it would end the program. It also sets the current terminal that the tiget calls below
        // read.
        const bool known = setupterm(type.c_str(), STDOUT_FILENO, &error) == OK;
        EXPECT_EQ(load(type.c_str()), known) << type;
        if (!known)
            continue;
        for (const char* name : plain) {
            const char* theirs = tigetstr(name);
            EXPECT_EQ(capability(name), theirs != nullptr ? libraryPadded(theirs) : "")
                << type << " " << name;
        }
        for (const char* name : numbered) {
            std::string format = capability(name);
            // capability() has already turned delays into pad characters, NUL here, so the text is
            // cut at the first one. Without a NUL, find gives npos and the whole length stays.
            format.resize(std::min(format.size(), format.find('\0')));
            if (format.empty())
                continue;
            for (const auto& [first, second] : numbers) {
                // The result lies in a buffer the library reuses, so it is compared before the
                // next call.
                const char* theirs = tiparm(format.c_str(), first, second);
                EXPECT_EQ(withParameters(format, first, second), theirs != nullptr ? theirs : "")
                    << type << " " << name << " " << first << "," << second;
            }
            ++compared;
        }
        const Controls c = loadControls(25, 80, true, false);
        // tigetnum gives a negative number for an absent capability, which Controls shows as 0
        // colours.
        EXPECT_EQ(c.colours, std::max(tigetnum("colors"), 0)) << type;
        EXPECT_EQ(c.autoMargin, tigetflag("am") == 1) << type;
        EXPECT_EQ(c.lateWrap, tigetflag("xenl") == 1) << type;
        EXPECT_EQ(c.erasesInColour, tigetflag("bce") == 1) << type;
        EXPECT_EQ(c.keepsBelow, tigetflag("db") == 1) << type;
        EXPECT_EQ(c.keepsAbove, tigetflag("da") == 1) << type;
        // Detaches the current terminal before freeing it; otherwise each pass would leave one
        // allocated.
        del_curterm(set_curterm(nullptr));
    }
    // Guards against a pass in which no type had a control to compare.
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace terminal::terminfo
