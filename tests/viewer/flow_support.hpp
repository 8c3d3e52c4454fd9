// Helpers for the tests of the run, the start menu and the export: a scratch
// current directory, a small document store, files and forked runs.
#pragma once

#include "document_blob.hpp"
#include "platform/virtual_platform.hpp"
#include "read_to_end.hpp"
#include "scratch_dir.hpp"
#include "viewer/program.hpp"
#include "virtual_screen.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each test runs in a fresh, empty current directory, since the export writes
// ASCII.DOX there.
class ScratchDirTest : public VirtualScreenTest {
  protected:
    void SetUp() override {
        VirtualScreenTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        chmod(dir.c_str(), 0700); // a test may have taken the rights away
    }

    // The names in the scratch directory, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path previous;
    ScratchDir scratch;
    const std::filesystem::path& dir = scratch.path;
};

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// What a forked run left: how the process ended (-1: the body returned) and
// the screen's first row.
struct ChildRun {
    int status;
    std::string firstRow;
};

// Runs body in a child process, so that process-wide limits and identities
// set by prepare stay there.
inline ChildRun runInChild(const std::function<void()>& prepare,
                           const std::function<void()>& body) {
    int channel[2];
    if (pipe(channel) != 0)
        return {-2, ""};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        int status = -1;
        prepare();
        try {
            body();
        } catch (const virtualPlatform::ProcessEnded& ended) {
            status = ended.status;
        } catch (...) {
            status = -3;
        }
        const std::string report = std::to_string(status) + "\n" + virtualPlatform::rowText(1);
        if (write(channel[1], report.data(), report.size()) < 0)
            _exit(1);
        _exit(0);
    }
    close(channel[1]);
    const std::string report = readToEnd(channel[0]);
    close(channel[0]);
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    const size_t lineEnd = report.find('\n');
    if (lineEnd == std::string::npos)
        return {-2, ""};
    return {std::stoi(report.substr(0, lineEnd)), report.substr(lineEnd + 1)};
}

// Runs as an ordinary user from here on, so that permissions count (root may
// write anywhere).
inline void dropRoot() {
    if (geteuid() != 0)
        return;
    if (setgid(65534) != 0 || setuid(65534) != 0)
        _exit(1);
}
