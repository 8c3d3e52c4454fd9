/*
 * Drives the mouse code through a scripted driver: a test queues motion counts and keys, calls the
 * device function, then looks at the key returned and at the driver's call counters. A motion
 * count and a typed key both come back from readInput as a key, so the tests also fix which of the
 * two goes first.
 */
#include "devices/mouse.hpp"
#include "platform/virtual_platform.hpp"
#include "virtual_screen.hpp"

namespace vp = virtualPlatform;

namespace {

using MouseTest = VirtualScreenTest;

TEST_F(MouseTest, PresenceAsksTheDriverOnlyWhenOneIsInstalled) {
    EXPECT_FALSE(mousePresent());
    EXPECT_EQ(vp::mouseCalls(), 0);

    vp::setMouseDriver(true, 0); // a driver without a mouse
    EXPECT_FALSE(mousePresent());
    EXPECT_EQ(vp::mouseCalls(), 1);

    vp::setMouseDriver(true, -1);
    EXPECT_TRUE(mousePresent());
    EXPECT_EQ(vp::mouseCalls(), 2);
}

TEST_F(MouseTest, SensitivitySetsBothSpeedsAndTheThreshold) {
    mouseSensitivity(15, 7);
    ASSERT_EQ(vp::sensitivityCalls().size(), 1u);
    EXPECT_EQ(vp::sensitivityCalls()[0].horizontal, 15);
    EXPECT_EQ(vp::sensitivityCalls()[0].vertical, 15);
    EXPECT_EQ(vp::sensitivityCalls()[0].threshold, 7);
}

TEST_F(MouseTest, OneReadingOfTheCountGivesOneUpOrDown) {
    const struct {
        int16_t count;
        // Only the sign counts, not the size: 200 gives one down, just as 1 does. -32768 is the
        // lowest int16_t, whose negation does not fit the type.
        Key expected;
    } cases[] = {{1, Key::down}, {-1, Key::up}, {200, Key::down}, {-32768, Key::up}};
    for (const auto& c : cases) {
        vp::pushMouse(c.count);
        EXPECT_EQ(readInput(true), c.expected) << c.count;
    }
    // The four readings have used up the four counts, so nothing of the 200 may be left over as
    // further motion.
    int16_t direction = -1;
    mouseMotion(direction);
    EXPECT_EQ(direction, motionNone);
}

TEST_F(MouseTest, TurnsWithoutInputWaitInsteadOfSpinning) {
    vp::pushMouse(0); // horizontal motion alone
    vp::pushMouse(0);
    // The two zero counts cost one wait each; the third turn finds -3 and returns without waiting.
    vp::pushMouse(-3);
    EXPECT_EQ(readInput(true), Key::up);
    EXPECT_EQ(vp::waitsForInput(), 2);
    EXPECT_THROW(readInput(true), vp::ScriptEnded);
}

TEST_F(MouseTest, MouseIsAskedBeforeAWaitingKey) {
    // The key is queued first, yet the motion wins; the zero count then lets the key through.
    vp::pushText("x");
    vp::pushMouse(-1);
    vp::pushMouse(0);
    EXPECT_EQ(readInput(true), Key::up);
    EXPECT_EQ(readInput(true), typedCharacter('x'));
}

// A typed á has the code of F2 on the PC, and is still not F2.
TEST_F(MouseTest, EveryKeyIsReturnedWithOrWithoutMouse) {
    const struct {
        vp::ScriptKey key;
        KeyCode pcCode;
    } cases[] = {{Key::f2, 160}, {Key::esc, 27}, {'a', 'a'}, {Key::f10, 168}, {0xA0, 160}};
    for (bool active : {false, true}) {
        for (const auto& c : cases) {
            vp::pushKey(c.key);
            const Key read = readInput(active);
            EXPECT_EQ(read, c.key.key) << "mouseActive " << active;
            EXPECT_EQ(pcKeyCode(read), c.pcCode) << "mouseActive " << active;
        }
    }
    vp::pushKey(0xA0);
    EXPECT_NE(readInput(false), Key::f2);
}

TEST_F(MouseTest, WithoutMouseActiveTheDriverIsNeverCalled) {
    vp::setMouseDriver(true, 1);
    // A count of 5 would read as down too. Had it been used, the second reading would give the
    // queued Key::down and not q.
    vp::pushMouse(5);
    vp::pushKey(Key::down);
    vp::pushText("q");
    EXPECT_EQ(readInput(false), Key::down);
    EXPECT_EQ(readInput(false), typedCharacter('q'));
    EXPECT_EQ(vp::mouseCalls(), 0);
}

} // namespace
