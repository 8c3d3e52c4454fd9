// The screen follows the terminal's rows: what the rows have in common stays,
// new rows come in empty, the whole-screen output region stays whole, and the
// relayout runs inside the wait the resize arrives in.
#include "platform/platform.hpp"
#include "platform/virtual_platform.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

class ScreenSize : public testing::Test {
  protected:
    void SetUp() override { virtualPlatform::reset(); }
    void TearDown() override { virtualPlatform::reset(); }
};

void fillScreen(uint8_t ch) {
    for (int i = 0; i < platform::screenCells(); ++i) {
        platform::screenBuffer()[2 * i] = ch;
        platform::screenBuffer()[2 * i + 1] = 0x1E;
    }
}

TEST_F(ScreenSize, StartsAsThePcScreen) {
    EXPECT_EQ(platform::screenRows(), 25);
    EXPECT_EQ(platform::screenCells(), 2000);
}

TEST_F(ScreenSize, CommonRowsStayAndNewRowsComeInEmpty) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{25, 60}, Case{60, 24}, Case{24, 25}, Case{25, 200}}) {
        virtualPlatform::setScreenRows(c.from);
        fillScreen('x');
        virtualPlatform::setScreenRows(c.to);
        ASSERT_EQ(platform::screenRows(), c.to);
        const int kept = std::min(c.from, c.to);
        for (int row = 1; row <= c.to; ++row) {
            const uint8_t ch = row <= kept ? 'x' : 0;
            EXPECT_EQ(virtualPlatform::rowText(row), std::string(80, static_cast<char>(ch)))
                << c.from << " to " << c.to << ", row " << row;
        }
    }
}

TEST_F(ScreenSize, WholeScreenRegionStaysWholeAndClearReachesTheNewRows) {
    platform::setTextAttribute(0x1E);
    virtualPlatform::setScreenRows(40);
    platform::clearScreen();
    EXPECT_EQ(virtualPlatform::cellChar(80, 40), ' ');
    EXPECT_EQ(virtualPlatform::cellAttr(80, 40), 0x1E);
    // A region that ends above the last row keeps its bottom.
    platform::setOutputRegion(1, 2, 80, 10);
    virtualPlatform::setScreenRows(30);
    platform::setTextAttribute(0x70);
    platform::clearScreen();
    EXPECT_EQ(virtualPlatform::cellAttr(1, 10), 0x70);
    EXPECT_EQ(virtualPlatform::cellAttr(1, 11), 0x1E);
}

TEST_F(ScreenSize, ShrinkingBringsTheCursorOntoTheScreen) {
    virtualPlatform::setScreenRows(60);
    platform::placeCursor(5, 60);
    virtualPlatform::setScreenRows(24);
    EXPECT_EQ(virtualPlatform::cursorRow(), 24);
    EXPECT_EQ(virtualPlatform::cursorCol(), 5);
}

// The relayout sees the new size and runs where the script has the resize:
// before the key that follows it is read, inside any kind of wait.
TEST_F(ScreenSize, RelayoutRunsInTheWaitTheResizeArrivesIn) {
    std::vector<int> relaidAt;
    platform::setRelayout([&relaidAt] { relaidAt.push_back(platform::screenRows()); });
    virtualPlatform::pushText("a");
    virtualPlatform::pushResize(30);
    virtualPlatform::pushText("b");
    virtualPlatform::pushResize(24);
    virtualPlatform::pushResize(50);

    EXPECT_EQ(platform::readKeyPress(), typedCharacter('a'));
    EXPECT_TRUE(relaidAt.empty());
    EXPECT_EQ(platform::readKeyPress(), typedCharacter('b'));
    EXPECT_EQ(relaidAt, std::vector<int>{30});
    platform::waitMilliseconds(10);
    EXPECT_EQ(relaidAt, (std::vector<int>{30, 24, 50}));
    EXPECT_FALSE(platform::keyWaiting());
}

TEST_F(ScreenSize, SettingARelayoutHandsBackTheOneBefore) {
    int outer = 0, inner = 0;
    platform::setRelayout([&outer] { ++outer; });
    platform::Relayout previous = platform::setRelayout([&inner] { ++inner; });
    virtualPlatform::setScreenRows(30);
    platform::setRelayout(std::move(previous));
    virtualPlatform::setScreenRows(40);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

} // namespace
