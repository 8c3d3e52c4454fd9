// The wait for the next key is one blocking read of the terminal. A signal
// must end it however it falls: while the read sleeps, or just before it
// begins; and once the signal is taken, reads must wait again. A pipe stands
// in for the terminal.
#include "platform/terminal/signals.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace signals = terminal::signals;

namespace {

using namespace std::chrono_literals;

class SignalWake : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe(keyboard), 0);
        signals::wakeReadsOf(keyboard[0]);
        signals::install();
        static_cast<void>(signals::take());
    }
    void TearDown() override {
        close(keyboard[0]);
        close(keyboard[1]);
    }

    // Runs `then` on another thread after a while; a byte follows much
    // later, so that a read the signal fails to wake still ends.
    std::thread after(std::chrono::milliseconds wait, void (*then)(pthread_t, int)) {
        const pthread_t reader = pthread_self();
        const int writeEnd = keyboard[1];
        return std::thread([=] {
            std::this_thread::sleep_for(wait);
            then(reader, writeEnd);
            std::this_thread::sleep_for(1s);
            [[maybe_unused]] const ssize_t late = write(writeEnd, "late", 4);
        });
    }

    bool blocking() const { return (fcntl(keyboard[0], F_GETFL) & O_NONBLOCK) == 0; }

    int keyboard[2] = {-1, -1};
    char bytes[16] = {};
};

TEST_F(SignalWake, ASignalNotedBeforeTheReadEndsItAtOnce) {
    ASSERT_EQ(raise(SIGWINCH), 0);
    EXPECT_EQ(signals::readUnlessNoted(bytes, sizeof bytes), -1);
    EXPECT_EQ(errno, EINTR);
    EXPECT_TRUE(signals::take().resize);
}

TEST_F(SignalWake, ASignalWhileTheReadSleepsEndsIt) {
    std::thread sender = after(
        30ms, [](pthread_t reader, int) { static_cast<void>(pthread_kill(reader, SIGWINCH)); });
    EXPECT_EQ(signals::readUnlessNoted(bytes, sizeof bytes), -1);
    EXPECT_EQ(errno, EINTR);
    EXPECT_TRUE(signals::take().resize);
    sender.join();
}

TEST_F(SignalWake, OnceTheSignalIsTakenReadsWaitForBytesAgain) {
    ASSERT_EQ(raise(SIGWINCH), 0);
    static_cast<void>(signals::take());
    EXPECT_FALSE(blocking()); // as the handler left it
    std::thread typist = after(30ms, [](pthread_t, int writeEnd) {
        [[maybe_unused]] const ssize_t typed = write(writeEnd, "j", 1);
    });
    EXPECT_EQ(signals::readUnlessNoted(bytes, sizeof bytes), 1);
    EXPECT_EQ(bytes[0], 'j');
    EXPECT_TRUE(blocking());
    typist.join();
}

} // namespace
