// The docpack program as a user runs it: exit status, messages, and the
// files it writes or, on a fault, leaves alone.
#include "argument_words.hpp"
#include "fake_elf.hpp"
#include "pack.hpp"
#include "scratch_dir.hpp"
#include "version.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads raw bytes, zeros and line ends included. A file that cannot be opened gives an empty
// string and no error, so a missing output shows up as a failed comparison with the expected
// contents.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are in the file before a docpack started next can read it.
void writeText(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<long>(text.size()));
}

// What one finished run left for a test to judge. Both streams share one text, so a test that
// expects silence needs to compare just this string with "".
struct Outcome {
    // The exit status, or -1 when a signal ended the child; no real exit status is negative, so
    // the two cannot be confused.
    int status;
    std::string output; // standard output and standard error
};

// GoogleTest builds a new fixture for each test, so each starts with its own scratch folder. The
// tests put their files there, run the real program with docpack() and compare what the folder
// holds afterwards.
class DocpackCli : public ::testing::Test {
  protected:
    // The log lies outside the scratch folder and so has to be removed separately. A test that
    // never called docpack() has no log; fs::remove then returns false and does not throw.
    void TearDown() override { fs::remove(logPath); }

    // Runs docpack in the folder; fileSizeLimit, when given, is the child's
    // RLIMIT_FSIZE, standing for a full disk.
    Outcome docpack(const std::vector<std::string>& arguments,
                    rlim_t fileSizeLimit = RLIM_INFINITY) {
        // Built before the fork, so that the child has little more to do than redirect its output,
        // change folder and exec.
        ArgumentWords argv(DOCPACK_BINARY, arguments);
        const pid_t child = fork();
        if (child == 0) {
            // O_TRUNC empties the log on each run; without it, a test that runs docpack several
            // times could find a message left by an earlier run.
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Both descriptors are copies of one open file and share its offset, so text on one
            // stream cannot overwrite text on the other, and the log keeps the order of the
            // writes.
            dup2(log, 1);
            dup2(log, 2);
            // The child leaves by _exit, since exit would run the test program's own exit handlers
            // and write out its buffered output a second time.
            if (chdir(folder.c_str()) != 0) {
                _exit(126);
            }
            // The limit holds for any file the child writes, the log on descriptors 1 and 2
            // included. A small limit must therefore still leave room for the message that the
            // test wants to read.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            execv(DOCPACK_BINARY, argv.argv());
            // Reached only when execv fails. The tests expect 0, 1 or 2, so a program that cannot
            // be started fails them with 127 instead of passing for a refusal.
            _exit(127);
        }
        int status = 0;
        // Waiting comes before reading the log: after the child has ended, nothing more is added
        // to it.
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(logPath)};
    }

    // Every file name in the folder, to see that nothing was left behind.
    std::vector<std::string> folderFiles() {
        // Directory iteration has no set order, so the names are sorted and the expected lists
        // must be written in sorted order. Subfolders appear by name but are not entered.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are initialised in the order of declaration: scratch must stay ahead of folder,
    // which refers into it, and of logPath, which is built from folder.
    ScratchDir scratch;
    const fs::path& folder = scratch.path;
    // Beside the folder, so that what docpack leaves in it is all there is.
    const fs::path logPath = fs::path(folder).concat(".log");
};

// The expected store, packed inside the test by packDocument. These tests thus check that the
// program writes the same bytes as that function; the layout of the bytes is checked in
// docpack_test.cpp.
std::string storeText(std::string_view document) {
    std::vector<std::string> errors;
    const std::vector<uint8_t> store = packDocument(document, "doc.txt", errors);
    EXPECT_TRUE(errors.empty());
    return {store.begin(), store.end()};
}

// Puts the store at some distance from the start of the body. A bare body starts with 0x7F 0x7F,
// which shares just its first byte with the ELF magic, 0x7F 'E' 'L' 'F'.
const std::string programHead(4096, '\x7F');
// Bytes after the store, so that comparing whole programs also shows whether --into changed or
// dropped what follows it.
const std::string programTail = "tail of the program";

// The bytes of a made-up program holding these stores.
std::string programBody(const std::vector<std::string>& stores) {
    // The stores stand back to back with no gap, so finding two of them means going on right at
    // the end of the first. An empty list gives head and tail alone, a program without a store.
    std::string body = programHead;
    for (const std::string& store : stores) {
        body += store;
    }
    return body + programTail;
}

// Apart from the store nothing varies, so the result expected from --into is fakeProgram() of the
// new store.
std::string fakeProgram(const std::string& store) {
    return elfAround(programBody({store}));
}

// Wrong usage ends with status 2, which scripts can tell from the 1 that the other tests expect
// for faults in files and documents.
TEST_F(DocpackCli, HelpAndUsage) {
    const Outcome help = docpack({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("docpack DOCUMENT -o STORE"), std::string::npos);
    EXPECT_NE(help.output.find("docpack --into PROGRAM DOCUMENT -o NEWPROGRAM"), std::string::npos);

    // The document exists, so the cases below fail because of their arguments and not because of a
    // missing file.
    writeText(folder / "doc.txt", "text\n");
    // An empty file name counts as none given. The --bogus case carries a raw escape character,
    // which the message must show as U+001B, and it comes after valid arguments, so options are
    // still checked behind the document.
    const struct {
        std::vector<std::string> arguments;
        std::string fault;
    } wrong[] = {
        {{}, "no DOCUMENT given"},
        {{"doc.txt"}, "no -o OUTPUT given"},
        {{"doc.txt", "-o"}, "option -o needs a file name"},
        {{"doc.txt", "-o", ""}, "option -o needs a file name"},
        {{"--into", "", "doc.txt", "-o", "s"}, "option --into needs a file name"},
        {{"-x", "doc.txt", "-o", "s"}, "unknown option -x"},
        {{"doc.txt", "-o", "s", "--bogus\x1b[2J"}, "unknown option --bogusU+001B[2J"},
        {{"doc.txt", "other.txt", "-o", "s"}, "one DOCUMENT only, but other.txt is another"},
    };
    for (const auto& c : wrong) {
        const Outcome run = docpack(c.arguments);
        EXPECT_EQ(run.status, 2) << c.fault;
        // Compared whole, so a second message or the full help text after the fault would fail.
        EXPECT_EQ(run.output,
                  "docpack: " + c.fault + "\nTry 'docpack --help' for more information.\n");
    }
    // Several cases name "s" as the output; it must not exist after any of them.
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"doc.txt"});
}

// The expected text is built from projectVersion, so raising the version needs no change here.
TEST_F(DocpackCli, VersionIsTheProjects) {
    const Outcome run = docpack({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("docpack ") + projectVersion + "\n");
}

TEST_F(DocpackCli, WritesTheStore) {
    // Covers box-drawing characters that take three bytes each in UTF-8, an indented line and an
    // empty one.
    const std::string document = "┌─┐\n  QOR\n\n  the end\n";
    writeText(folder / "doc.txt", document);
    // Longer than the store of 210016 bytes, so writing over the old file without cutting it would
    // leave a tail of x and fail the comparison.
    writeText(folder / "doc.store", std::string(300000, 'x')); // replaced whole
    const Outcome run = docpack({"doc.txt", "-o", "doc.store"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(readText(folder / "doc.store"), storeText(document));
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.store", "doc.txt"}));
}

// Each faulty document is tried against an output that does not exist and one that does: the first
// must not appear, the second must keep its contents.
TEST_F(DocpackCli, BadDocumentWritesNothing) {
    struct Case {
        std::string document;
        std::string message;
    };
    // Lines and columns count from 1, and columns count characters. In "  5 €" two spaces, the
    // digit and a space come first, so the euro sign is at column 5; of 81 equals signs the last
    // is the first too many.
    for (const Case& c : {Case{"ok\n\tindented\n", "doc.txt:2:1: the line holds a tab"},
                          Case{std::string(81, '=') + "\n", "doc.txt:1:81: the line is longer"},
                          Case{"ok\nok\n  5 €\n", "doc.txt:3:5: '€' (U+20AC) has no code page 437"},
                          Case{"caf\xE9\n", "doc.txt:1:4: invalid UTF-8"}}) {
        SCOPED_TRACE(c.document);
        writeText(folder / "doc.txt", c.document);
        writeText(folder / "old.store", "old store");
        for (const char* output : {"new.store", "old.store"}) {
            const Outcome run = docpack({"doc.txt", "-o", output});
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        }
        EXPECT_EQ(readText(folder / "old.store"), "old store");
        EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.txt", "old.store"}));
    }
}

// Covers a missing document, one that exists but is a folder, and an output whose folder does not
// exist. The message has to contain the path as the user typed it.
TEST_F(DocpackCli, FileFaultsAreNamed) {
    Outcome run = docpack({"missing.txt", "-o", "doc.store"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot read missing.txt"), std::string::npos) << run.output;
    run = docpack({".", "-o", "doc.store"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(". is not a regular file"), std::string::npos) << run.output;

    writeText(folder / "doc.txt", "text\n");
    run = docpack({"doc.txt", "-o", "no/such/folder/doc.store"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no/such/folder/doc.store"), std::string::npos) << run.output;
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"doc.txt"});
}

TEST_F(DocpackCli, AFullDiskLeavesNoFileBehind) {
    // Past the file size limit a write fails with EFBIG, as on a full disk,
    // instead of killing docpack by SIGXFSZ with its temporary file left.
    writeText(folder / "doc.txt", "text\n");
    // Written by the test itself, which has no size limit; that is set in the child alone.
    writeText(folder / "viewer", fakeProgram(storeText("old\n")));
    writeText(folder / "old.store", "old store");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"doc.txt", "-o", "new.store"},
          {"doc.txt", "-o", "old.store"},
          {"--into", "viewer", "doc.txt", "-o", "new-viewer"}}) {
        SCOPED_TRACE(arguments.back());
        // A store takes 210016 bytes, so none of the three outputs can be finished within 4096,
        // while the short error message in the log still fits.
        const Outcome run = docpack(arguments, 4096);
        EXPECT_EQ(run.status, 1);
        // "File too large" is the system's text for EFBIG, so this also shows that the cause of
        // the failed write reaches the user.
        EXPECT_NE(run.output.find("cannot write " + arguments.back() + ": File too large"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.txt", "old.store", "viewer"}));
        // The old output keeps its contents even though the write failed partway, so it cannot
        // have been opened and cut before the new bytes were complete.
        EXPECT_EQ(readText(folder / "old.store"), "old store");
    }
}

TEST_F(DocpackCli, IntoReplacesTheDocumentOfACopy) {
    const std::string program = fakeProgram(storeText("the old document\n"));
    writeText(folder / "viewer", program);
    // writeText makes a file without execute permission. Setting 0755 here lets the test see that
    // the new program takes over the mode of the old one and can be run.
    fs::permissions(folder / "viewer", fs::perms(0755));
    const std::string document = "the new document\n\n  with more lines\n";
    writeText(folder / "doc.txt", document);

    const Outcome run = docpack({"--into", "viewer", "doc.txt", "-o", "new-viewer"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Equality of the whole file covers the bytes around the store as well: head, tail and the ELF
    // parts must come through unchanged.
    EXPECT_EQ(readText(folder / "new-viewer"), fakeProgram(storeText(document)));
    EXPECT_EQ(fs::status(folder / "new-viewer").permissions(), fs::perms(0755));
    EXPECT_EQ(readText(folder / "viewer"), program);
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.txt", "new-viewer", "viewer"}));
}

// Each case spoils one thing and leaves the rest valid, so the message shows which check refused
// it. The program must keep its bytes, and neither the output nor a temporary file may appear.
TEST_F(DocpackCli, IntoRefusesAndLeavesEverythingAlone) {
    const std::string store = storeText("old\n");
    struct Case {
        std::string program;
        std::string document;
        std::string output;
        std::string message;
    };
    const std::string whole = fakeProgram(store);
    // Cutting right after the store keeps the store complete but loses the end of the ELF file. A
    // search for stores alone would accept that program, so the refusal has to come from the ELF
    // check.
    const std::size_t storeEnd = whole.find(store) + store.size();
    // "./viewer" spells the program's own name differently, so comparing the two arguments as text
    // would miss that they are one file.
    for (const Case& c :
         {Case{elfAround(programBody({})), "new\n", "out", "viewer: no document store found"},
          Case{elfAround(programBody({store, store})), "new\n", "out",
               "viewer: 2 document stores found"},
          Case{programBody({store}), "new\n", "out", "viewer is not an ELF program"},
          Case{whole.substr(0, storeEnd), "new\n", "out", "viewer is cut short or damaged"},
          Case{fakeProgram(store), "new\t\n", "out", "doc.txt:1:4: the line holds a tab"},
          Case{fakeProgram(store), "new\n", "./viewer", "must go to another file than viewer"}}) {
        SCOPED_TRACE(c.message);
        writeText(folder / "viewer", c.program);
        writeText(folder / "doc.txt", c.document);
        const Outcome run = docpack({"--into", "viewer", "doc.txt", "-o", c.output});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(readText(folder / "viewer"), c.program);
        EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.txt", "viewer"}));
    }
}

// What the folder holds: each name with its kind and its contents or link
// target, to see that a refused run changed nothing at all.
std::vector<std::string> folderState(const fs::path& folder) {
    std::vector<std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path name = entry.path().lexically_relative(folder);
        // Links are tested first because is_regular_file follows them: a link to doc.txt would be
        // listed as a file, and the link that points to itself would make the call throw.
        if (entry.is_symlink()) {
            state.push_back(name.string() + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_regular_file()) {
            state.push_back(name.string() + ": " + readText(entry.path()));
        } else {
            // Folders and FIFOs are recorded by kind alone; opening a FIFO that has no writer
            // would block the test.
            state.push_back(name.string() + " of kind " +
                            std::to_string(static_cast<int>(entry.status().type())));
        }
    }
    std::sort(state.begin(), state.end());
    return state;
}

// An output may reach an input by a symbolic link, a hard link or a roundabout path, and each way
// must be refused. The message names the input as it was given, so doc-link stays doc-link.
TEST_F(DocpackCli, RefusesOutputsThatAreInputsOrNotRegularFiles) {
    writeText(folder / "doc.txt", "new\n");
    writeText(folder / "viewer", fakeProgram(storeText("old\n")));
    fs::create_symlink("doc.txt", folder / "doc-link");
    // A hard link is a second name for the same file and resolves to no other path, so only the
    // identity of the file, not its path, gives it away.
    fs::create_hard_link(folder / "doc.txt", folder / "doc-hard");
    fs::create_symlink("viewer", folder / "viewer-link");
    fs::create_hard_link(folder / "viewer", folder / "viewer-hard");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", folder / "fifo-link");
    fs::create_directory(folder / "folder");
    // A link to itself never resolves, which the system reports as "Too many levels of symbolic
    // links".
    fs::create_symlink("loop", folder / "loop");
    // Taken after all the entries are made and compared after every run, so one case cannot spoil
    // the folder unnoticed for the next.
    const std::vector<std::string> before = folderState(folder);

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Opening a FIFO in the ordinary way waits for a partner and reading /dev/zero never ends, so
    // a docpack that did either before checking the kind of file would hang this test instead of
    // failing it.
    const std::vector<Case> cases = {
        {{"doc.txt", "-o", "doc.txt"}, "the output must go to another file than doc.txt"},
        {{"doc.txt", "-o", "doc-link"}, "the output must go to another file than doc.txt"},
        {{"doc.txt", "-o", "doc-hard"}, "the output must go to another file than doc.txt"},
        {{"doc-link", "-o", "folder/../doc.txt"},
         "the output must go to another file than doc-link"},
        {{"--into", "viewer", "doc.txt", "-o", "doc.txt"}, "another file than doc.txt"},
        {{"--into", "viewer", "doc.txt", "-o", "viewer-link"}, "another file than viewer"},
        {{"--into", "viewer-link", "doc.txt", "-o", "viewer-hard"},
         "another file than viewer-link"},
        {{"doc.txt", "-o", "fifo"}, "fifo is not a regular file"},
        {{"doc.txt", "-o", "fifo-link"}, "fifo-link is not a regular file"},
        {{"doc.txt", "-o", "folder"}, "folder is not a regular file"},
        {{"--into", "viewer", "doc.txt", "-o", "folder"}, "folder is not a regular file"},
        {{"doc.txt", "-o", "loop"}, "cannot write loop: Too many levels of symbolic links"},
        {{"--into", "fifo", "doc.txt", "-o", "out"}, "fifo is not a regular file"},
        {{"fifo", "-o", "out"}, "fifo is not a regular file"},
        {{"fifo-link", "-o", "out"}, "fifo-link is not a regular file"},
        {{"--into", "/dev/zero", "doc.txt", "-o", "out"}, "/dev/zero is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome run = docpack(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(folderState(folder), before);
    }
}

// Writing through a link must change the file at its end and leave the link itself in place;
// renaming a finished file over the link's name would lose it.
TEST_F(DocpackCli, FollowsALinkedOutputToItsTarget) {
    const std::string document = "new\n";
    writeText(folder / "doc.txt", document);
    fs::create_directory(folder / "sub");
    writeText(folder / "sub" / "old.store", "old store");
    fs::create_symlink("sub/old.store", folder / "old-link");
    fs::create_symlink("old-link", folder / "link-to-link");
    // A relative target starts in the link's own folder; a dangling link
    // gets its target made.
    fs::create_symlink("../made.store", folder / "sub" / "dangling");
    fs::create_symlink(folder / "sub" / "absolute.store", folder / "absolute-link");

    struct Case {
        std::string output;
        fs::path target;
    };
    for (const Case& c :
         {Case{"old-link", "sub/old.store"}, Case{"link-to-link", "sub/old.store"},
          Case{"sub/dangling", "made.store"}, Case{"absolute-link", "sub/absolute.store"}}) {
        SCOPED_TRACE(c.output);
        // Read before the run, to compare with the link afterwards. read_symlink throws if the
        // entry is no longer a link, so a link replaced by a plain file fails too.
        const fs::path link = fs::read_symlink(folder / c.output);
        const Outcome run = docpack({"doc.txt", "-o", c.output});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fs::read_symlink(folder / c.output), link) << "the link stays a link";
        EXPECT_EQ(readText(folder / c.target), storeText(document));
    }
    // Lists subfolders as well, unlike folderFiles(), because a temporary file could be left
    // beside the target in sub as well as beside the link.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "absolute-link", "doc.txt", "link-to-link", "made.store", "old-link",
                         "sub", "sub/absolute.store", "sub/dangling", "sub/old.store"}))
        << "no temporary file is left in either folder";
}

// A link another user planted in a sticky folder open to all is not
// followed; the folder owner's own links are.
TEST_F(DocpackCli, RefusesALinkPlantedInAStickyFolder) {
    writeText(folder / "doc.txt", "new\n");
    writeText(folder / "victim", "old");
    fs::create_directory(folder / "shared");
    // 01777 is the mode of /tmp: anyone may add entries, and the sticky bit keeps users from
    // removing those of others.
    fs::permissions(folder / "shared", static_cast<fs::perms>(01777));
    fs::create_symlink("../victim", folder / "shared" / "planted");
    const uid_t nobody = 65534;
    // lchown changes the owner of the link itself, where chown would follow it to victim. Without
    // the right to give files away the situation cannot be set up, so the test is skipped, not
    // failed.
    if (lchown((folder / "shared" / "planted").c_str(), nobody, nobody) != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }

    const Outcome refused = docpack({"doc.txt", "-o", "shared/planted"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("cannot write shared/planted: Permission denied"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(readText(folder / "victim"), "old");

    // The link now belongs to the user running the test, who also made the shared folder. Nothing
    // but the owner has changed, so the success that follows shows that ownership decided the
    // refusal.
    ASSERT_EQ(lchown((folder / "shared" / "planted").c_str(), getuid(), getgid()), 0);
    EXPECT_EQ(docpack({"doc.txt", "-o", "shared/planted"}).status, 0);
    EXPECT_EQ(readText(folder / "victim"), storeText("new\n"));
}

TEST_F(DocpackCli, RefusesAHugeDocumentWithoutReadingItAll) {
    // One byte past the longest text that can fit is refused by its size
    // alone; an endless input ends there too. A text of exactly that size is
    // read and refused at the line where it outgrows the blob.
    writeText(folder / "over.txt", std::string(maxTextSize + 1, '\n'));
    writeText(folder / "limit.txt", std::string(maxTextSize, '\n'));
    struct Case {
        std::string document;
        std::string message;
    };
    const std::string notFit = ": the document does not fit the 65536 bytes that the viewer can "
                               "address; ";
    for (const Case& c :
         {Case{"over.txt",
               "docpack: over.txt" + notFit + "its text alone has more than 196608 bytes\n"},
          Case{"limit.txt", "limit.txt:13107" + notFit + "it outgrows them at this line\n"}}) {
        SCOPED_TRACE(c.document);
        const Outcome run = docpack({c.document, "-o", "doc.store"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.message);
        EXPECT_FALSE(fs::exists(folder / "doc.store"));
    }
}

// A program is read whole into memory: one larger than any docview (here a
// sparse 4 GiB file) is refused by its size, before a byte is read.
TEST_F(DocpackCli, RefusesAHugeProgramWithoutReadingIt) {
    writeText(folder / "doc.txt", "new\n");
    { std::ofstream program(folder / "viewer", std::ios::binary); }
    // Growing the file by resize stores no data, so 4 GiB cost hardly any disk space. The shift is
    // done in uintmax_t because 4 << 30 does not fit a 32-bit int.
    fs::resize_file(folder / "viewer", std::uintmax_t{4} << 30);
    const Outcome run = docpack({"--into", "viewer", "doc.txt", "-o", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "docpack: viewer has more than 67108864 bytes; is it a docview program?\n");
    EXPECT_FALSE(fs::exists(folder / "out"));
}

// Interrupted at any moment, docpack leaves the old output or the new one
// whole, and never its temporary file.
TEST_F(DocpackCli, InterruptedAnywhereLeavesNoTemporaryFile) {
    const std::string document = "new\n";
    writeText(folder / "doc.txt", document);
    const std::string newStore = storeText(document);
    const std::string oldStore = "old store";
    // docpack() waits for the child to end, so it cannot be used here: the signal has to arrive
    // while the child runs. This starts the same kind of run and returns its process id at once.
    const auto start = [this] {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) {
                _exit(126);
            }
            const int nothing = open("/dev/null", O_WRONLY);
            dup2(nothing, 2);
            execl(DOCPACK_BINARY, DOCPACK_BINARY, "doc.txt", "-o", "doc.store", nullptr);
            _exit(127);
        }
        return child;
    };
    // The signals fall from the start of a run to a little past its usual end.
    const auto started = std::chrono::steady_clock::now();
    // One undisturbed run, to learn how long it takes on this machine. The store it leaves is
    // overwritten at the start of the loop.
    waitpid(start(), nullptr, 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    std::mt19937 moments(2024);
    // With a run of 2000 microseconds the delays range from 0 to 3000, so about a third of the
    // signals come after the usual end. The seed is fixed, but the range follows the measured
    // time.
    std::uniform_int_distribution<long> delay(0, runTime.count() * 3 / 2);
    for (const int signal : {SIGINT, SIGTERM}) {
        int oldSeen = 0;
        int newSeen = 0;
        for (int run = 0; run < 150; ++run) {
            // Putting the old text back each time means that a new store found afterwards was
            // written by this very run.
            writeText(folder / "doc.store", oldStore);
            const pid_t child = start();
            std::this_thread::sleep_for(std::chrono::microseconds(delay(moments)));
            // A child that has already ended stays a zombie until waitpid, so its process id
            // cannot have passed to another process and the signal does no harm.
            kill(child, signal);
            // The folder is looked at only after the child is gone, since until then it may still
            // be removing its temporary file.
            waitpid(child, nullptr, 0);
            const std::string store = readText(folder / "doc.store");
            // A store written in part matches neither text, and a missing one reads as empty, so
            // both fail here.
            ASSERT_TRUE(store == oldStore || store == newStore) << "run " << run;
            oldSeen += store == oldStore ? 1 : 0;
            newSeen += store == newStore ? 1 : 0;
            ASSERT_EQ(folderFiles(), (std::vector<std::string>{"doc.store", "doc.txt"}))
                << "run " << run;
        }
        // Both outcomes must occur for each signal; otherwise the delays all fell on one side of
        // the replacement and the loop proved little.
        EXPECT_GT(oldSeen, 0) << strsignal(signal);
        EXPECT_GT(newSeen, 0) << strsignal(signal);
    }
}

TEST_F(DocpackCli, MessagesNameControlAndFormatCharacters) {
    // A file name and a document line that would recolour, clear or
    // reorder the terminal if they reached it raw.
    const std::string name = "doc\x1B[2J\xE2\x80\xAE"
                             "txt.\xC2\x9B"
                             "31m";
    writeText(folder / name, "fine\ncsi \xC2\x9B"
                             "31m\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The same rule is checked in three kinds of message: a fault inside the document, a file that
    // cannot be read, and an output equal to its input. In the first, "csi " fills four columns,
    // so the fault is at 2:5.
    for (const Case& c : {Case{{name, "-o", "doc.store"},
                               "docU+001B[2JU+202Etxt.U+009B31m:2:5: U+009B has no code page 437 "
                               "form\n"},
                          Case{{"missing\x1B]0;title\a", "-o", "doc.store"},
                               "docpack: cannot read missingU+001B]0;titleU+0007: No such file"},
                          Case{{name, "-o", name},
                               "docpack: the output must go to another file "
                               "than docU+001B[2JU+202Etxt.U+009B31m\n"}}) {
        const Outcome run = docpack(c.arguments);
        EXPECT_EQ(run.status, 1);
        // rfind with position 0 tests whether the output begins with the message, so nothing raw
        // can come before it; the rest of the system's error text is left open.
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
    }
}

} // namespace
