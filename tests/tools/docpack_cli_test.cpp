// The docpack program as a user runs it: exit status, messages, and the
// files it writes or, on a fault, leaves alone.
#include "pack.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<long>(text.size()));
}

struct Outcome {
    int status;
    std::string output; // standard output and standard error
};

class DocpackCli : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/docpack-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        logPath = fs::path(pattern).concat(".log");
    }
    void TearDown() override {
        fs::remove_all(folder);
        fs::remove(logPath);
    }

    Outcome docpack(const std::vector<std::string>& arguments) {
        std::vector<char*> argv = {const_cast<char*>(DOCPACK_BINARY)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, 1);
            dup2(log, 2);
            chdir(folder.c_str());
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(logPath)};
    }

    // Every file name in the folder, to see that nothing was left behind.
    std::vector<std::string> folderFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    fs::path logPath;
};

std::string storeText(std::string_view document) {
    std::vector<std::string> errors;
    const std::vector<uint8_t> store = packDocument(document, "doc.txt", errors);
    EXPECT_TRUE(errors.empty());
    return {store.begin(), store.end()};
}

const std::string programHead(4096, '\x7F');
const std::string programTail = "tail of the program";

std::string fakeProgram(const std::string& store) {
    return programHead + store + programTail;
}

TEST_F(DocpackCli, HelpAndUsage) {
    const Outcome help = docpack({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("docpack DOCUMENT -o STORE"), std::string::npos);
    EXPECT_NE(help.output.find("docpack --into PROGRAM DOCUMENT -o NEWPROGRAM"), std::string::npos);

    writeText(folder / "doc.txt", "text\n");
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{},
                                                  {"doc.txt"},
                                                  {"doc.txt", "-o"},
                                                  {"-x", "doc.txt", "-o", "s"},
                                                  {"doc.txt", "other.txt", "-o", "s"}}) {
        const Outcome run = docpack(wrong);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("Usage:"), std::string::npos);
    }
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"doc.txt"});
}

TEST_F(DocpackCli, WritesTheStore) {
    const std::string document = "┌─┐\n  QOR\n\n  the end\n";
    writeText(folder / "doc.txt", document);
    writeText(folder / "doc.store", std::string(300000, 'x')); // replaced whole
    const Outcome run = docpack({"doc.txt", "-o", "doc.store"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(readText(folder / "doc.store"), storeText(document));
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.store", "doc.txt"}));
}

TEST_F(DocpackCli, BadDocumentWritesNothing) {
    struct Case {
        std::string document;
        std::string message;
    };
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

TEST_F(DocpackCli, FileFaultsAreNamed) {
    Outcome run = docpack({"missing.txt", "-o", "doc.store"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot read missing.txt"), std::string::npos) << run.output;
    run = docpack({".", "-o", "doc.store"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot read .: Is a directory"), std::string::npos) << run.output;

    writeText(folder / "doc.txt", "text\n");
    run = docpack({"doc.txt", "-o", "no/such/folder/doc.store"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no/such/folder/doc.store"), std::string::npos) << run.output;
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"doc.txt"});
}

TEST_F(DocpackCli, IntoReplacesTheDocumentOfACopy) {
    const std::string program = fakeProgram(storeText("the old document\n"));
    writeText(folder / "viewer", program);
    fs::permissions(folder / "viewer", fs::perms(0755));
    const std::string document = "the new document\n\n  with more lines\n";
    writeText(folder / "doc.txt", document);

    const Outcome run = docpack({"--into", "viewer", "doc.txt", "-o", "new-viewer"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readText(folder / "new-viewer"), fakeProgram(storeText(document)));
    EXPECT_EQ(fs::status(folder / "new-viewer").permissions(), fs::perms(0755));
    EXPECT_EQ(readText(folder / "viewer"), program);
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"doc.txt", "new-viewer", "viewer"}));
}

TEST_F(DocpackCli, IntoRefusesAndLeavesEverythingAlone) {
    const std::string store = storeText("old\n");
    struct Case {
        std::string program;
        std::string document;
        std::string output;
        std::string message;
    };
    for (const Case& c :
         {Case{programHead + programTail, "new\n", "out", "viewer: no document store found"},
          Case{fakeProgram(store) + store, "new\n", "out", "viewer: 2 document stores found"},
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

} // namespace
