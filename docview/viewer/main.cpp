#include "platform/platform.hpp"
#include "version.hpp"
#include "viewer/plain_text.hpp"
#include "viewer/program.hpp"

#include <clocale>
#include <cstdio>
#include <getopt.h>
#include <optional>
#include <unistd.h>

namespace {

const char usage[] = R"(Usage: docview [-h | --help | --version]
A full-screen reader of the QOR manual, which is built into the program.
It fills a terminal of 80 x 24 or larger: the pages are as tall as the
window. Not on a terminal (docview | less, docview > manual.txt), it prints
the manual's text in the locale's encoding instead.

The title screen: Up and Down move the bar, Enter chooses, q or Esc leaves.
Read the manual in the viewer, or write it to
ASCII.DOX in the current directory (code page 437, CR LF line ends; a
symbolic link of that name is followed).

Keys in the viewer (h lists them too):
  Up, Down, j, k          one line (the mouse wheel and motion too)
  PgUp, PgDn, b, Space    one page
  Home, End, g, G         the start, the end
  F1, /                   search forward: type the text (Ctrl-U empties the
                          field), Enter, then say whether case matters (y,
                          n); Space finds the next page with a match, n and
                          N the next forward and backward, Esc stops on the
                          one shown
  ?                       search backward
  n, N                    the last search again, forward, backward
  F2                      print; Ctrl-X stops
  h                       list the keys
  Ctrl-L                  repaint the screen
  Esc, q                  leave the viewer

Environment:
  DOCVIEW_PRINTER  where printing goes: a device or FIFO, a file, or
                   |command to take the job on its input (unset: /dev/lp0,
                   or lp where that is missing); files and commands get
                   text in the locale's encoding
  ESCDELAY         milliseconds a lone Esc waits for the rest of a key
                   (25 if unset, 10 to 1000)
)";

// The options, as GNU programs take them (abbreviations of the long names
// too). Their exit status when they answer or fail; none to go on.
std::optional<int> takeOptions(int argc, char** argv) {
    const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'v'}, {}};
    // getopt_long names the program by argv[0] in its messages.
    argv[0] = const_cast<char*>("docview");
    // Words that are not options are ignored, as they always were.
    for (;;) {
        switch (getopt_long(argc, argv, "h", longOptions, nullptr)) {
        case -1:
            return std::nullopt;
        case 'h':
            static_cast<void>(std::fputs(usage, stdout));
            return std::fflush(stdout) == 0 ? 0 : 1; // output that could not be written fails
        case 'v':
            static_cast<void>(std::printf("docview %s\n", projectVersion));
            return std::fflush(stdout) == 0 ? 0 : 1;
        default: // getopt_long has named the option
            static_cast<void>(std::fputs("Try 'docview --help' for more information.\n", stderr));
            return 2;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Without arguments there are no options, and getopt_long's code, in
    // pages of the C library that nothing else here runs, stays out of memory.
    if (argc > 1)
        if (const std::optional<int> status = takeOptions(argc, argv))
            return *status;
    // The character type is all of the locale that docview uses (its glyphs,
    // typed characters); loading every category read a dozen files at start.
    (void)std::setlocale(LC_CTYPE, "");
    if (isatty(STDOUT_FILENO) == 0)
        return printPlainText();
    platform::start();
    platform::endProcess(runProgram());
}
