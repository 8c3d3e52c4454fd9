#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status;         // exit status, or -1 when it did not exit normally
    std::string output; // everything written to standard output
};

// Runs program with arguments, standard input from /dev/null, and kills it
// after ten seconds. asUnprivileged drops root to nobody before the start.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         bool asUnprivileged = false);

// The same with standard output on a pseudo-terminal (line ends as the
// terminal turns them: "\n" arrives as "\r\n").
ProcessResult runOnTerminal(const std::string& program, const std::vector<std::string>& arguments);
