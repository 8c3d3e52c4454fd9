/*
 * Settles whether a session can start, first by finding a terminal to read keys from, then by
 * testing both descriptors and the terminal type and returning the first obstacle met.
 * keysFromControllingTerminal() has to run before whyUnusable(), which refuses a standard input
 * that is still a pipe or file.
 */
#include "platform/terminal/terminal_check.hpp"

#include "platform/terminal/terminfo.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace terminal {

namespace {

// The terminal type comes from outside: only its printable part is shown.
std::string printable(const char* text) {
    std::string result;
    for (const char* p = text; *p && result.size() < 40; ++p)
        result += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
    return result;
}

} // namespace

void keysFromControllingTerminal() {
    if (isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return;
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Standard input stays as it was, and whyUnusable() then gives the reason.
    if (terminal < 0)
        return;
    (void)dup2(terminal, STDIN_FILENO);
    (void)close(terminal);
}

std::string whyUnusable() {
    if (!isatty(STDOUT_FILENO))
        return "standard output must be a terminal";
    if (!isatty(STDIN_FILENO))
        return "there is no terminal to read keys from";
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == 0)
        return "TERM is not set, so the terminal type is unknown";
    if (!terminfo::load(type))
        return "unknown terminal type \"" + printable(type) + "\"";
    // Asks the description that load() has just read, so it has to come after it.
    if (terminfo::capability("cup").empty())
        return "the terminal type \"" + printable(type) + "\" cannot place the cursor";
    return {};
}

} // namespace terminal
