// What a key costs docview in system calls: the read that waits for it and
// takes it, and the write of its frame where the screen changed; nothing
// else, no poll either. Polls are counted by a library loaded into docview,
// reads and writes by the kernel (/proc/PID/io).
#include "key_response.hpp"
#include "pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace e2e;

struct Calls {
    uint64_t polls = 0, reads = 0, writes = 0;
};

// A field of /proc/PID/io ("syscr:").
uint64_t ioField(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string word;
    uint64_t value = 0;
    while (in >> word >> value)
        if (word == field)
            return value;
    return 0;
}

// Whether the process sleeps in a system call (the read, once it waits for a key).
bool sleeping(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] == 'S';
}

class SystemCalls : public testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(countFile, std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);
        SessionOptions options;
        options.environment = {{"LD_PRELOAD", POLL_COUNTER_PATH},
                               {"POLL_COUNT_FILE", countFile},
                               {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
        run = std::make_unique<PtySession>(DOCVIEW_PATH, options);
        ASSERT_TRUE(run->waitForText("Use our own viewer"));
        run->send(keys::enter);
        ASSERT_TRUE(run->waitForText("% Read"));
        run->waitQuiet();
    }

    // The calls so far, once docview waits for the next key.
    Calls now() {
        const auto limit = std::chrono::steady_clock::now() + 2s;
        while (!sleeping(run->pid()) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        Calls calls;
        std::ifstream(countFile, std::ios::binary)
            .read(reinterpret_cast<char*>(&calls.polls), sizeof calls.polls);
        calls.reads = ioField(run->pid(), "syscr:");
        calls.writes = ioField(run->pid(), "syscw:");
        return calls;
    }

    ScratchDir dir;
    const std::string countFile = dir.file("polls");
    std::unique_ptr<PtySession> run;
};

TEST_F(SystemCalls, AKeyCostsItsReadItsFrameAndTheWaitForTheNext) {
    struct Press {
        const char* name;
        std::string_view keys;
        uint64_t frames;
    };
    const Press presses[] = {{"a key that changes nothing", "x", 0},
                             {"line down", "j", 1},
                             {"line up", "k", 1},
                             {"line down by arrow", keys::down, 1},
                             {"five lines typed together", "jjjjj", 1},
                             {"page down", " ", 1}};
    for (const Press& press : presses) {
        const Calls before = now();
        const KeyResponse response = respond(*run, press.keys, 20ms, 300ms);
        const Calls after = now();
        EXPECT_EQ(response.bytes > 0, press.frames > 0) << press.name;
        EXPECT_EQ(after.polls - before.polls, 0U) << press.name;
        EXPECT_EQ(after.reads - before.reads, 1U) << press.name;
        EXPECT_EQ(after.writes - before.writes, press.frames) << press.name;
    }
}

} // namespace
