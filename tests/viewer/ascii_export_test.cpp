/*
 * Runs the text export in a scratch directory and checks the bytes in ASCII.DOX, the files left
 * beside it and the text screen. A normal test opens a document, queues a key and calls
 * exportAscii, which waits for that key once the file is done. Failures end the process with
 * status 255. They are caught in place by expectProcessEnd or, where limits, identity or a broken
 * write must not reach other tests, in a child made by runInChild. The replacement for write,
 * switched by one flag, plays the broken device.
 */
#include "flow_support.hpp"

#include "document/document.hpp"
#include "document/document_store.hpp"
#include "platform/virtual_platform.hpp"
#include "viewer/ascii_export.hpp"

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace vp = virtualPlatform;

namespace {

// While set, a write to a regular file takes no byte and reports no error,
// as a broken device or file system may.
bool writesTakeNothing = false;

} // namespace

// Stands in for the C library's write in this test program.
extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    // Only regular files are affected, so the pipe on which runInChild sends its report still
    // works while the flag is set.
    struct stat target;
    if (writesTakeNothing && fstat(fd, &target) == 0 && S_ISREG(target.st_mode))
        return 0;
    // The kernel is called directly, since a call to write here would come back to this function
    // without end.
    return syscall(SYS_write, fd, bytes, count);
}

namespace {

const std::string blankRow(80, ' ');

// Fills text to a full 80-column row, as rowText returns it. The text must not exceed 80
// characters: the unsigned subtraction would wrap round and ask for a huge string.
std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The screen after a finished export: its four texts in white on black, the
// rest blank.
void expectCompletionScreen() {
    const std::vector<std::pair<int, std::string>> texts = {
        {1, "Creating ASCII DoX... All Done!"},
        {2, "ASCII.DOX Created in current directory."},
        {4, "[ Press any key to continue ]"},
    };
    // A row without an entry keeps an empty text, so row 3 and rows 5 to 25 must be 80 spaces.
    // Colours are compared under the texts alone, in row 1 for columns 1 to 31.
    for (int row = 1; row <= 25; ++row) {
        std::string text;
        for (const auto& [textRow, rowText] : texts)
            if (textRow == row)
                text = rowText;
        EXPECT_EQ(vp::rowText(row), padded(text)) << "row " << row;
        for (int col = 1; col <= static_cast<int>(text.size()); ++col)
            EXPECT_EQ(vp::cellAttr(col, row), 0x0F) << "col " << col << " row " << row;
    }
}

// The screen after a fatal error: the message at the top-left, nothing else.
void expectOnlyMessage(const std::string& message) {
    EXPECT_EQ(vp::rowText(1), padded(message));
    for (int row = 2; row <= 25; ++row)
        EXPECT_EQ(vp::rowText(row), blankRow) << "row " << row;
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::normal);
}

class AsciiExportTest : public ScratchDirTest {
  protected:
    // Tests hand over the data of a local vector, which is gone once the test body ends, so
    // docStore is selected again here.
    void TearDown() override {
        useDocumentStore(docStore);
        ScratchDirTest::TearDown();
    }
};

} // namespace

TEST_F(AsciiExportTest, WritesTheEmbeddedDocumentLineByLine) {
    useDocumentStore(docStore);
    openDocument();
    vp::pushText("x");

    EXPECT_EQ(exportAscii(), typedCharacter('x'));

    const std::string bytes = readFile("ASCII.DOX");
    std::string expected;
    for (int16_t i = 0; i < lineCount; ++i)
        expected += std::string(documentLine(i)) + "\r\n";
    EXPECT_TRUE(bytes == expected) << "the file differs from the document";
    EXPECT_EQ(entries(), std::vector<std::string>{"ASCII.DOX"});
    expectCompletionScreen();
}

TEST_F(AsciiExportTest, FileHoldsExactlyTheLinesWithLineEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string existing; // empty: no ASCII.DOX before
        std::string expected;
    };
    // The last case catches an overwrite without truncation: the new text is 6 bytes, so 4994 old
    // ones would remain. With no lines, readFile gives the same empty text as for a missing file;
    // the check of entries tells the two apart.
    const std::vector<Case> cases = {
        {"lines, empty ones and box drawing",
         {"first", "", "\xDA\xC4\xBF \xB3 \xC0\xD9", "last line"},
         "",
         "first\r\n\r\n\xDA\xC4\xBF \xB3 \xC0\xD9\r\nlast line\r\n"},
        {"no lines", {}, "", ""},
        {"a longer file is replaced whole", {"a", "b"}, std::string(5000, 'z'), "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("ASCII.DOX");
        if (!c.existing.empty())
            writeFile("ASCII.DOX", c.existing);
        const std::vector<uint8_t> store = buildStore(c.lines);
        useDocumentStore(store.data());
        openDocument();
        vp::reset();
        vp::pushText(" ");

        exportAscii();

        EXPECT_TRUE(readFile("ASCII.DOX") == c.expected);
        EXPECT_EQ(entries(), std::vector<std::string>{"ASCII.DOX"});
        expectCompletionScreen();
    }
}

TEST_F(AsciiExportTest, OneKeyPressEndsTheWait) {
    const std::vector<uint8_t> store = buildStore({"a"});
    useDocumentStore(store.data());
    openDocument();

    // An extended key is one press, and is left for no later wait.
    vp::pushKey(Key::f1);
    vp::pushText("n");
    EXPECT_EQ(exportAscii(), Key::f1);
    EXPECT_EQ(vp::keysLeft(), 1u);
}

TEST_F(AsciiExportTest, ReplacedFileKeepsItsPermissions) {
    const std::vector<uint8_t> store = buildStore({"a"});
    useDocumentStore(store.data());
    openDocument();
    const auto modeOf = [] { return std::filesystem::status("ASCII.DOX").permissions(); };

    vp::pushText(" ");
    // The umask is fixed so that the mode of a new file is known: 0666 less 0022 gives 0644. It
    // belongs to the whole process, so it is put back at once.
    const mode_t mask = umask(0022);
    exportAscii();
    umask(mask);
    EXPECT_EQ(modeOf(), static_cast<std::filesystem::perms>(0644));

    // 0640 differs from the 0644 checked above, so the second check shows that a mode set by hand
    // survives the export.
    chmod("ASCII.DOX", 0640);
    vp::pushText(" ");
    exportAscii();
    EXPECT_EQ(modeOf(), static_cast<std::filesystem::perms>(0640));
}

TEST_F(AsciiExportTest, DirectoryInTheWayIsTheCreateError) {
    std::filesystem::create_directory("ASCII.DOX");
    openDocument();
    vp::pushText(" ");

    expectProcessEnd([] { exportAscii(); }, 255);

    expectOnlyMessage("ERROR: ASCII.DOX could not be created!");
    EXPECT_TRUE(std::filesystem::is_directory("ASCII.DOX"));
    EXPECT_EQ(entries(), std::vector<std::string>{"ASCII.DOX"});
    EXPECT_EQ(vp::keysLeft(), 1u);
}

TEST_F(AsciiExportTest, LoopOfLinksIsTheCreateError) {
    // The loops take three shapes: a link to itself, two links naming each other, and a path whose
    // folder part is such a loop. The body below removes and remakes ASCII.DOX for each; remove
    // acts on the link itself, so a loop does not stop it.
    std::filesystem::create_symlink("ASCII.DOX", "ASCII.DOX");
    std::filesystem::create_symlink("b", "a");
    std::filesystem::create_symlink("a", "b");
    std::filesystem::create_symlink("a/inside", "through");
    for (const char* loop : {"ASCII.DOX", "a", "through"}) {
        SCOPED_TRACE(loop);
        std::filesystem::remove("ASCII.DOX");
        std::filesystem::create_symlink(loop, "ASCII.DOX");
        openDocument();
        vp::reset();
        vp::pushText(" ");

        expectProcessEnd([] { exportAscii(); }, 255);

        expectOnlyMessage("ERROR: ASCII.DOX could not be created!");
        EXPECT_EQ(entries(), (std::vector<std::string>{"ASCII.DOX", "a", "b", "through"}));
    }
}

// A link is followed: the export goes to what it names (through further
// links), by way of a temporary file in that folder when it is a regular
// file, directly when it is a device; the links stay as they are.
TEST_F(AsciiExportTest, SymbolicLinkIsFollowedToItsTarget) {
    const std::vector<uint8_t> store = buildStore({"a"});
    useDocumentStore(store.data());
    std::filesystem::create_directory("elsewhere");
    const auto exportOnce = [] {
        openDocument();
        vp::reset();
        vp::pushText(" ");
        exportAscii();
    };

    writeFile("elsewhere/real.txt", "old");
    chmod("elsewhere/real.txt", 0600);
    // A relative target counts from the folder that holds the link, so this one means
    // elsewhere/real.txt. Resolved from the current directory, it would point outside the scratch
    // directory.
    std::filesystem::create_symlink("../elsewhere/real.txt", "elsewhere/hop");
    std::filesystem::create_symlink("elsewhere/hop", "ASCII.DOX");
    exportOnce();
    EXPECT_TRUE(std::filesystem::is_symlink("ASCII.DOX"));
    EXPECT_TRUE(std::filesystem::is_symlink("elsewhere/hop"));
    EXPECT_EQ(readFile("elsewhere/real.txt"), "a\r\n");
    EXPECT_EQ(std::filesystem::status("elsewhere/real.txt").permissions(),
              static_cast<std::filesystem::perms>(0600));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("elsewhere"), {}), 2);

    // A link to nothing yet creates what it names.
    std::filesystem::remove("ASCII.DOX");
    std::filesystem::create_symlink((dir / "elsewhere" / "new.txt").string(), "ASCII.DOX");
    exportOnce();
    EXPECT_TRUE(std::filesystem::is_symlink("ASCII.DOX"));
    EXPECT_EQ(readFile("elsewhere/new.txt"), "a\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("elsewhere"), {}), 3);

    std::filesystem::remove("ASCII.DOX");
    // A device has to be written in place: a temporary file renamed over it would, for root, turn
    // /dev/null into a regular file.
    std::filesystem::create_symlink("/dev/null", "ASCII.DOX");
    exportOnce();
    EXPECT_TRUE(std::filesystem::is_symlink("ASCII.DOX"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"ASCII.DOX", "elsewhere"}));
    expectCompletionScreen();
}

// In a sticky folder open to all, a link that another user planted is not
// followed (its target stays as it was); the folder owner's links are.
TEST_F(AsciiExportTest, LinkPlantedInAStickyFolderIsRefused) {
    const std::vector<uint8_t> store = buildStore({"a"});
    useDocumentStore(store.data());
    std::filesystem::create_directory("shared");
    chmod("shared", 01777);
    writeFile("victim.txt", "old");
    std::filesystem::create_symlink("../victim.txt", "shared/link");
    // The planted link is the second in the chain, reached through the tester's own link, so
    // looking at ASCII.DOX alone would not find it.
    std::filesystem::create_symlink("shared/link", "ASCII.DOX");
    const uid_t nobody = 65534;
    if (lchown("shared/link", nobody, nobody) != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    openDocument();
    vp::pushText(" ");

    expectProcessEnd([] { exportAscii(); }, 255);

    expectOnlyMessage("ERROR: ASCII.DOX could not be created!");
    EXPECT_EQ(readFile("victim.txt"), "old");

    ASSERT_EQ(lchown("shared/link", getuid(), getgid()), 0);
    openDocument();
    vp::reset();
    vp::pushText(" ");
    exportAscii();
    EXPECT_EQ(readFile("victim.txt"), "a\r\n");
}

TEST_F(AsciiExportTest, WriteThatTakesNothingIsTheWriteError) {
    // The flag is set in the child's own copy of memory, so the parent's writes go on working. If
    // the alarm kills the child, no report arrives and runInChild returns status -2, which fails
    // the first check.
    const ChildRun run = runInChild(
        [] {
            alarm(10); // a write loop that never ends fails the test, not the suite
            writesTakeNothing = true;
        },
        [] {
            openDocument();
            vp::pushText(" ");
            exportAscii();
        });
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.firstRow, padded("ERROR: ASCII.DOX could not be written!"));
    EXPECT_TRUE(entries().empty());
}

TEST_F(AsciiExportTest, WhatMayNotBeWrittenIsTheCreateError) {
    struct Case {
        const char* name;
        mode_t fileMode; // 0: no ASCII.DOX before
        mode_t dirMode;
    };
    // The first directory is open to all so that the ordinary user could create and rename files
    // there; only the mode of ASCII.DOX itself can then cause the refusal.
    const std::vector<Case> cases = {
        {"a read-only ASCII.DOX", 0444, 0777},
        {"a read-only directory", 0, 0555},
        {"a read-only ASCII.DOX in a read-only directory", 0444, 0555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the directory read-only, where an ordinary user could
        // not remove or create files. This case's own directory mode is set last for the same
        // reason.
        chmod(dir.c_str(), 0700);
        std::filesystem::remove("ASCII.DOX");
        if (c.fileMode != 0) {
            writeFile("ASCII.DOX", "old export");
            chmod("ASCII.DOX", c.fileMode);
        }
        chmod(dir.c_str(), c.dirMode);

        const ChildRun run = runInChild(dropRoot, [] {
            openDocument();
            vp::pushText(" ");
            exportAscii();
        });

        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.firstRow, padded("ERROR: ASCII.DOX could not be created!"));
        if (c.fileMode != 0) {
            EXPECT_EQ(readFile("ASCII.DOX"), "old export");
            EXPECT_EQ(entries(), std::vector<std::string>{"ASCII.DOX"});
        } else {
            EXPECT_TRUE(entries().empty());
        }
    }
}

TEST_F(AsciiExportTest, FullDiskIsReportedAndLeavesNoPartialFile) {
    // A file-size limit below the document's size stands for a full disk.
    const std::vector<uint8_t> store =
        buildStore(std::vector<std::string>(100, std::string(80, '=')));
    useDocumentStore(store.data());
    const auto smallDisk = [] {
        // Going over the limit normally kills the process with SIGXFSZ; once that is ignored,
        // write fails with an error instead. The document takes 100 * 82 = 8200 bytes, so the 4096
        // allowed run out about halfway.
        static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const auto run = [] {
        openDocument();
        vp::pushText(" ");
        exportAscii();
    };

    ChildRun result = runInChild(smallDisk, run);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.firstRow, padded("ERROR: ASCII.DOX could not be written!"));
    EXPECT_TRUE(entries().empty());

    // An earlier export must survive the failure, which holds only if the old file is neither
    // truncated nor written before the new one is complete.
    writeFile("ASCII.DOX", "the previous export");
    result = runInChild(smallDisk, run);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(readFile("ASCII.DOX"), "the previous export");
    EXPECT_EQ(entries(), std::vector<std::string>{"ASCII.DOX"});
}
