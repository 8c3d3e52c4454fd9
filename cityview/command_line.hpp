#pragma once

#include <string>

// What the command line asks for.
struct Request {
    enum class Action { show, help, version, wrongUsage } action = Action::show;
    std::string after;   // the city to draw
    std::string before;  // empty: no comparison
    std::string image;   // empty: draw on standard output
    std::string problem; // what was wrong, for wrongUsage
};

// cityview [-o FILE.png|FILE.svg] CITY [BEFORE], options anywhere; "--" ends them.
Request parseCommandLine(int argc, char* argv[]);

extern const char* const usageText;
