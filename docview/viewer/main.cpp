#include "platform/platform.hpp"
#include "version.hpp"
#include "viewer/program.hpp"

#include <cstdio>
#include <cstring>

namespace {

const char usage[] = R"(Usage: docview [--help | --version]
A full-screen reader of the QOR manual, which is built into the program.
It needs a terminal of at least 80 x 24; any other argument is ignored.

The title screen: Up and Down move the bar, Enter chooses. Read the manual
in the viewer, or write it to ASCII.DOX in the current directory (code page
437, CR LF line ends; a symbolic link of that name is followed).

Keys in the viewer:
  Up, Down, j, k          one line (the mouse wheel and motion too)
  PgUp, PgDn, b, Space    one page
  Home, End, g, G         the start, the end
  F1, /                   search forward: type the text, Enter, then say
                          whether case matters; Space finds the next page
                          with a match, Esc stops on the one shown
  F2                      print; Ctrl-X stops
  Esc, q                  leave the viewer

Environment:
  DOCVIEW_PRINTER  where printing goes: a device or FIFO, a file, or
                   |command to take the job on its input (unset: /dev/lp0,
                   or lp where that is missing); files and commands get
                   text in the locale's encoding
  ESCDELAY         milliseconds a lone Esc waits for the rest of a key
                   (25 if unset, 10 to 1000)
)";

// --help and --version answer on standard output, with or without a
// terminal; true when one of them was asked for.
bool answeredInformation(int argc, char** argv) {
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        static_cast<void>(std::fputs(usage, stdout));
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        static_cast<void>(std::printf("docview %s\n", projectVersion));
        return true;
    }
    return false;
}

} // namespace

// Any other argument is ignored.
int main(int argc, char** argv) {
    if (answeredInformation(argc, argv))
        return std::fflush(stdout) == 0 ? 0 : 1; // output that could not be written fails

    platform::start();
    platform::endProcess(runProgram());
}
