/*
 * Turns the argument words into a Request in one pass from left to right. Words that are not
 * options are collected as files and counted only after the loop. Help, version and a bad option
 * return at once, so the first of them decides and the number of files no longer matters.
 */
#include "command_line.hpp"

#include <vector>

const char* const usageText =
    "Usage: cityview [-o FILE.png|FILE.svg] CITY [BEFORE]\n"
    "Draws the map of a saved city file: in colour on a terminal, else as text.\n"
    "With BEFORE, the cells that are the same in both are dimmed (blank in the\n"
    "text), and the legend counts the changed ones.\n"
    "\n"
    "  -o FILE    write an image with a title, a grid and a legend instead:\n"
    "             SVG when FILE ends in .svg, else PNG\n"
    "  -h, --help show this help\n"
    "  --version  show the version\n";

namespace {

Request wrongUsage(std::string problem) {
    Request request;
    request.action = Request::Action::wrongUsage;
    request.problem = std::move(problem);
    return request;
}

} // namespace

Request parseCommandLine(int argc, char* argv[]) {
    Request request;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        // A lone "-" is shorter than two characters and so counts as a file name, as does every
        // word after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            request.action = Request::Action::help;
            return request;
        } else if (word == "--version") {
            request.action = Request::Action::version;
            return request;
        } else if (word == "-o") {
            // The index test comes first, so that the word after -o is looked at only when there
            // is one.
            if (index + 1 == argc || argv[index + 1][0] == '\0') {
                return wrongUsage("option -o needs a file name");
            }
            // The increment consumes the name, so the loop does not take it for a city file. The
            // name may itself start with a dash, and a repeated -o replaces the earlier one.
            request.image = argv[++index];
        } else {
            return wrongUsage("unknown option '" + word + "'");
        }
    }
    if (files.empty()) {
        return wrongUsage("no city file given");
    }
    if (files.size() > 2) {
        return wrongUsage("at most two city files: CITY and BEFORE");
    }
    request.after = files[0];
    request.before = files.size() == 2 ? files[1] : "";
    return request;
}
