/*
 * Runs messageBox against a scripted keyboard and a screen held in memory, then reads back cells,
 * bells, elapsed time and leftover keys. The last argument picks the wait: 1500 lasts that many
 * milliseconds, 0 lasts until a key comes. With no key scripted, the untimed wait throws
 * ScriptEnded and leaves the drawn box on the screen to be examined.
 */
#include "input/keys.hpp"
#include "input/message_box.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"
#include "virtual_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vp = virtualPlatform;

namespace {

class MessageBoxTest : public VirtualScreenTest {};

TEST_F(MessageBoxTest, NoticesAreCentredAndFramed) {
    const struct {
        const char* text;
        int firstColumn;
    } notices[] = {{"  Printer not ready!  ", 29}, {"  End of Search!  ", 31}};
    for (const auto& n : notices) {
        // The bell count must be 1 for each notice, so each starts from a reset.
        vp::reset();
        fillPattern();
        // With no key to end the wait, the script runs dry while the box is up.
        EXPECT_THROW(messageBox(n.text, 0, 12, colour::black, colour::lightGrey, 0),
                     vp::ScriptEnded);
        // Column 0 asks for centring: 22 characters leave 58 columns, half of that is 29, and the
        // text spans columns 29 to 50.
        const int last = n.firstColumn + static_cast<int>(std::strlen(n.text)) - 1;
        EXPECT_EQ(vp::rowText(12, n.firstColumn, last), n.text);
        for (int col = n.firstColumn; col <= last; ++col) {
            EXPECT_EQ(vp::cellAttr(col, 12), 0x70) << col;
            EXPECT_EQ(vp::cellChar(col, 11), 0xDF) << col;
            EXPECT_EQ(vp::cellChar(col, 13), 0xDC) << col;
        }
        // The frame is a top and a bottom edge as wide as the text; the columns beside it keep the
        // pattern.
        EXPECT_EQ(vp::cellChar(n.firstColumn - 1, 12),
                  patternChar(screenCell(n.firstColumn - 1, 12)));
        EXPECT_EQ(vp::cellChar(last + 1, 11), patternChar(screenCell(last + 1, 11)));
        EXPECT_EQ(vp::bells(), 1);
    }
}

TEST_F(MessageBoxTest, TimedNoticeLeavesTypedKeysQueuedAndRestoresTheScreen) {
    fillPattern();
    const auto before = snapshot();
    vp::pushKey(Key::pgDn);
    messageBox("  Printer not ready!  ", 0, 12, colour::black, colour::lightGrey, 1500);
    // The key was queued before the box went up, yet the timed wait neither ends early on it nor
    // takes it.
    EXPECT_EQ(vp::elapsedMilliseconds(), 1500);
    EXPECT_EQ(vp::bells(), 1);
    EXPECT_EQ(snapshot(), before);
    static constexpr Key pgDn[] = {Key::pgDn};
    EXPECT_EQ(readKey({"", pgDn}, false), Key::pgDn);
}

TEST_F(MessageBoxTest, UntimedNoticeConsumesOneKey) {
    fillPattern();
    const auto before = snapshot();
    vp::pushKey(Key::f1); // an extended key: one press
    vp::pushText("n");
    messageBox("Note", 10, 5, colour::white, colour::blue, 0);
    EXPECT_EQ(vp::elapsedMilliseconds(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(vp::keysLeft(), 1u);
    EXPECT_EQ(readKey({"n", {}}, false), typedCharacter('n'));

    // The slot is free again: the next box can take it.
    vp::pushText("x");
    messageBox("Again", 3, 20, colour::white, colour::blue, 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MessageBoxTest, GivenColumnPlacesTheText) {
    EXPECT_THROW(messageBox("Note", 10, 5, colour::white, colour::blue, 0), vp::ScriptEnded);
    EXPECT_EQ(vp::rowText(5, 10, 13), "Note");
    // White (15) on blue (1) is 1 * 16 + 15 = 0x1F.
    EXPECT_EQ(vp::cellAttr(10, 5), 0x1F);
    EXPECT_EQ(vp::cellChar(9, 5), 0);
    EXPECT_EQ(vp::cellChar(14, 5), 0);
}

} // namespace
