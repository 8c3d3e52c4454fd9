/*
 * Reads window width by ioctl and colour count from terminfo, with fallbacks.
 */
#include "terminal_query.hpp"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>

int terminalColumns(int descriptor) {
    winsize size{};
    return ioctl(descriptor, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

int terminalColours(int descriptor) {
    int status = 0;
    // With status passed, setupterm returns an error instead of ending the process.
    if (setupterm(nullptr, descriptor, &status) != OK) {
        return 8;
    }
    const int colours = tigetnum("colors");
    del_curterm(cur_term);
    return colours > 8 ? colours : 8;
}
