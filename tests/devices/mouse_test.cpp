#include "devices/mouse.hpp"
#include "platform/virtual_platform.hpp"
#include "virtual_screen.hpp"

namespace vp = virtualPlatform;

namespace {

class MouseTest : public VirtualScreenTest {
  protected:
    void SetUp() override {
        VirtualScreenTest::SetUp();
        mouseActive = 0;
    }
};

TEST_F(MouseTest, PresenceAsksTheDriverOnlyWhenOneIsInstalled) {
    EXPECT_EQ(mousePresent(), 0);
    EXPECT_EQ(vp::mouseCalls(), 0);

    vp::setMouseDriver(true, 0); // a driver without a mouse
    EXPECT_EQ(mousePresent(), 0);
    EXPECT_EQ(vp::mouseCalls(), 1);

    vp::setMouseDriver(true, -1);
    EXPECT_EQ(mousePresent(), 1);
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
        KeyCode expected;
    } cases[] = {{1, key::down}, {-1, key::up}, {200, key::down}, {-32768, key::up}};
    mouseActive = 1;
    for (const auto& c : cases) {
        vp::pushMouse(c.count);
        EXPECT_EQ(readInput(), c.expected) << c.count;
    }
    int16_t direction = -1;
    mouseMotion(direction);
    EXPECT_EQ(direction, motionNone);
}

TEST_F(MouseTest, TurnsWithoutInputWaitInsteadOfSpinning) {
    mouseActive = 1;
    vp::pushMouse(0); // horizontal motion alone
    vp::pushMouse(0);
    vp::pushMouse(-3);
    EXPECT_EQ(readInput(), key::up);
    EXPECT_EQ(vp::waitsForInput(), 2);
    EXPECT_THROW(readInput(), vp::ScriptEnded);
}

TEST_F(MouseTest, MouseIsAskedBeforeAWaitingKey) {
    mouseActive = 1;
    vp::pushText("x");
    vp::pushMouse(-1);
    vp::pushMouse(0);
    EXPECT_EQ(readInput(), key::up);
    EXPECT_EQ(readInput(), 'x');
}

TEST_F(MouseTest, EveryKeyIsReturnedWithOrWithoutMouse) {
    const struct {
        int keyCode;
        KeyCode expected;
    } cases[] = {{key::f2, 160}, {key::esc, 27}, {'a', 'a'}, {168, 168} /* F10 */};
    for (int16_t active : {0, 1}) {
        mouseActive = active;
        for (const auto& c : cases) {
            vp::pushKeyCode(c.keyCode);
            EXPECT_EQ(readInput(), c.expected) << "mouseActive " << active;
        }
    }
}

TEST_F(MouseTest, WithoutMouseActiveTheDriverIsNeverCalled) {
    vp::setMouseDriver(true, 1);
    vp::pushMouse(5);
    vp::pushKeyCode(key::down);
    vp::pushText("q");
    EXPECT_EQ(readInput(), key::down);
    EXPECT_EQ(readInput(), 'q');
    EXPECT_EQ(vp::mouseCalls(), 0);
}

} // namespace
