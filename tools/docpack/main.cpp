// docpack: packs a UTF-8 text into docview's document store, as a store file
// for the build or straight into a copy of a built docview program.
#include "elf_file.hpp"
#include "files.hpp"
#include "pack.hpp"
#include "version.hpp"
#include "visible_text.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* usage =
    "Usage: docpack DOCUMENT -o STORE\n"
    "       docpack --into PROGRAM DOCUMENT -o NEWPROGRAM\n"
    "       docpack --help | --version\n"
    "\n"
    "Packs DOCUMENT, a UTF-8 text file, into the document store that docview\n"
    "shows. The text is converted to code page 437. Every line must have at\n"
    "most 80 characters, no tabs or other control characters, and only\n"
    "characters that code page 437 can show; the whole document must fit in\n"
    "the 64 KiB the viewer can address.\n"
    "\n"
    "  DOCUMENT -o STORE      write the store (210016 bytes) to the file STORE\n"
    "  --into PROGRAM         write a copy of the built docview PROGRAM, with\n"
    "                         its document replaced, to NEWPROGRAM; PROGRAM\n"
    "                         itself is left unchanged (at most 64 MiB)\n"
    "\n"
    "The inputs must be regular files. The output must be a regular file or a\n"
    "new name, and neither input; a symbolic link is followed to the file it\n"
    "names, in a sticky folder such as /tmp only the user's own or the folder\n"
    "owner's. On any fault nothing is written: docpack names the file, line\n"
    "and column and exits with status 1 (2 for a wrong command line).\n";

// Far more than any build of docview; what --into reads is held in memory.
constexpr std::size_t maxProgramSize = std::size_t{64} << 20;

// An empty name means that it was not given, which works because parseArguments refuses empty file
// names. The run then only reads these fields.
struct Arguments {
    bool help = false;
    bool version = false;
    bool into = false;
    std::string document;
    std::string output;
    std::string program;
};

// The arguments, or what is wrong with them in fault.
std::optional<Arguments> parseArguments(int argc, char** argv, std::string& fault) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            arguments.help = true;
        } else if (word == "--version") {
            arguments.version = true;
        } else if (word == "-o" || word == "--into") {
            // The || stops at the first true side, so argv[i + 1] is looked at only when it
            // exists. A value that begins with '-' is still taken as a name: "-o --help" sets the
            // output to a file called --help.
            if (i + 1 == argc || argv[i + 1][0] == 0) {
                fault = "option " + word + " needs a file name";
                return std::nullopt;
            }
            // The ++i steps over the value, so that the loop does not take it for DOCUMENT next.
            // When an option is repeated, its last name counts.
            arguments.into = arguments.into || word == "--into";
            (word == "-o" ? arguments.output : arguments.program) = argv[++i];
        } else if (!word.empty() && word[0] == '-') {
            // A lone "-" ends here too. A file whose name begins with '-' has to be given as
            // "./-name".
            fault = "unknown option " + word;
            return std::nullopt;
        } else if (word.empty() || !arguments.document.empty()) {
            fault = "one DOCUMENT only, but " + word + " is another";
            return std::nullopt;
        } else {
            arguments.document = word;
        }
    }
    // Help and version excuse missing names but not the faults found in the loop: "--help --bad"
    // still ends with the unknown option.
    if (!arguments.help && !arguments.version &&
        (arguments.document.empty() || arguments.output.empty())) {
        fault = arguments.document.empty() ? "no DOCUMENT given" : "no -o OUTPUT given";
        return std::nullopt;
    }
    return arguments;
}

mode_t newFileMode() {
    // The mask can be read only by setting another, so it is put back at once; a file made between
    // the two calls would have no mask. With a mask of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Device and inode together identify a file, so a hard link or a different spelling of the path is
// recognised where comparing names would miss it.
bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The file the output goes to, its links followed, once it is known to be
// neither an input nor anything but a regular file or a new name; the
// inputs could otherwise be lost, and a device or folder would be replaced.
using Inputs = std::vector<std::pair<std::string, struct stat>>;

std::optional<std::string> outputTarget(const std::string& output, const Inputs& inputs) {
    std::optional<std::string> target = followLinks(output);
    struct stat status {};
    // Two cases leave here with target as it stands: empty, when followLinks has already
    // complained, or a name for which stat fails, as it does for a new file. Only an existing file
    // needs the checks below.
    if (!target || stat(target->c_str(), &status) != 0) {
        return target;
    }
    if (!S_ISREG(status.st_mode)) {
        complain(output + " is not a regular file; the output must be one, or a new name");
        return std::nullopt;
    }
    // The status of each input was taken from the file as opened, so the comparison protects the
    // very files whose bytes were read, even if a path has since come to name another.
    for (const auto& [path, inputStatus] : inputs) {
        if (sameFile(status, inputStatus)) {
            complain("the output must go to another file than " + path);
            return std::nullopt;
        }
    }
    return target;
}

// Replaces the store inside a copy of the program. The new store has the same fixed size as the
// old one, so the copy keeps its length and nothing else in the file moves.
std::optional<std::vector<uint8_t>> copyWithStore(const std::string& path, const InputFile& program,
                                                  const std::vector<uint8_t>& store) {
    const std::string fault = elfFault(program.bytes);
    if (!fault.empty()) {
        complain(path + " " + fault + "; is it a docview program?");
        return std::nullopt;
    }
    const std::vector<std::size_t> stores = findStores(program.bytes);
    // Exactly one match is required: with two, the wrong one might be replaced and the program
    // would go on showing its old document.
    if (stores.size() != 1) {
        complain(path + (stores.empty()
                             ? ": no document store found; is it a docview program?"
                             : ": " + std::to_string(stores.size()) +
                                   " document stores found; cannot tell which to replace"));
        return std::nullopt;
    }
    std::vector<uint8_t> copy = program.bytes;
    // findStores reports an offset only when a whole store fits behind it, so this copy stays
    // inside the vector. The offset is below maxProgramSize, so the cast loses nothing.
    std::copy(store.begin(), store.end(), copy.begin() + static_cast<long>(stores[0]));
    return copy;
}

// Gives the exit status. Both inputs are read first, because outputTarget compares the output with
// their status, and writing comes last, so that a fault in any earlier step leaves the output
// untouched.
int run(const Arguments& arguments) {
    const std::optional<InputFile> text = readInput(arguments.document, maxTextSize);
    if (!text) {
        return 1;
    }
    // This has to come before the bytes are used, since for a larger file they do not hold the
    // whole text.
    if (text->cutShort) {
        complain(tooLargeError(arguments.document, "its text alone has more than " +
                                                       std::to_string(maxTextSize) + " bytes"));
        return 1;
    }
    Inputs inputs = {{arguments.document, text->status}};
    std::optional<InputFile> program;
    if (arguments.into) {
        program = readInput(arguments.program, maxProgramSize);
        if (!program) {
            return 1;
        }
        if (program->cutShort) {
            complain(arguments.program + " has more than " + std::to_string(maxProgramSize) +
                     " bytes; is it a docview program?");
            return 1;
        }
        // From here on program has a value exactly when --into was given; the choice between the
        // two kinds of output below rests on that.
        inputs.emplace_back(arguments.program, program->status);
    }
    const std::optional<std::string> target = outputTarget(arguments.output, inputs);
    if (!target) {
        return 1;
    }

    std::vector<std::string> errors;
    // The view borrows the bytes of text, which stay alive and unchanged for the whole call.
    const std::vector<uint8_t> store = packDocument(
        std::string_view(reinterpret_cast<const char*>(text->bytes.data()), text->bytes.size()),
        arguments.document, errors);
    // All broken lines are reported in one go, without the "docpack: " prefix, so that each
    // message begins with its file, line and column. The messages can quote the file name and the
    // document, hence visibleText.
    for (const std::string& error : errors) {
        static_cast<void>(std::fprintf(stderr, "%s\n", visibleText(error).c_str()));
    }
    if (!errors.empty()) {
        return 1;
    }
    if (!program) {
        return writeFileWhole(*target, store, newFileMode()) ? 0 : 1;
    }
    const std::optional<std::vector<uint8_t>> copy =
        copyWithStore(arguments.program, *program, store);
    // The copy takes over PROGRAM's permissions, so it stays executable. The mask drops the
    // set-user-ID, set-group-ID and sticky bits: 04755 becomes 0755.
    return copy && writeFileWhole(*target, *copy, program->status.st_mode & 0777) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write then fails with EFBIG and takes the
    // path of any failed write, which removes the temporary file.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    std::string fault;
    const std::optional<Arguments> arguments = parseArguments(argc, argv, fault);
    if (!arguments) {
        complain(fault);
        static_cast<void>(std::fputs("Try 'docpack --help' for more information.\n", stderr));
        return 2;
    }
    // Help is looked at first, so "--version --help" prints the help. Both end before any file is
    // opened.
    if (arguments->help) {
        static_cast<void>(std::fputs(usage, stdout));
        return 0;
    }
    if (arguments->version) {
        static_cast<void>(std::printf("docpack %s\n", projectVersion));
        return 0;
    }
    return run(*arguments);
}
