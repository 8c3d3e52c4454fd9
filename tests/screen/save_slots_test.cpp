#include "platform/virtual_platform.hpp"
#include "screen/screen.hpp"
#include "screen/text_window.hpp"
#include "virtual_screen.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vp = virtualPlatform;

// Lets a failed allocation come back as null under AddressSanitizer too, so
// that the out-of-memory path can be reached.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime's own hook.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

class SaveSlotTest : public VirtualScreenTest {};

TEST_F(SaveSlotTest, OpenSavesFramesClearsAndCloseRestores) {
    fillPattern();
    const auto before = snapshot();
    TextWindow w(20, 10, 40, 5, 14, 1);
    w.open(Saving::background);
    EXPECT_EQ(w.slot, 1);

    for (int col = 20; col <= 61; ++col) {
        const bool side = col == 20 || col == 61;
        for (int row = 10; row <= 16; ++row) {
            const int16_t cell = screenCell(static_cast<int16_t>(col), static_cast<int16_t>(row));
            SCOPED_TRACE(testing::Message() << "col " << col << " row " << row);
            if (side) {
                EXPECT_EQ(vp::cellChar(col, row), before[2 * cell]);
                EXPECT_EQ(vp::cellAttr(col, row), before[2 * cell + 1]);
            } else if (row == 10) {
                EXPECT_EQ(vp::cellChar(col, row), 0xDF);
                EXPECT_EQ(vp::cellAttr(col, row), 0x1F);
            } else if (row == 16) {
                EXPECT_EQ(vp::cellChar(col, row), 0xDC);
                EXPECT_EQ(vp::cellAttr(col, row), 0x18);
            } else {
                EXPECT_EQ(vp::cellChar(col, row), ' ');
                EXPECT_EQ(vp::cellAttr(col, row), 0x1E);
            }
        }
    }
    // The frame moves ScreenWindow's write position, clearing moves the
    // window's own to just after the interior.
    EXPECT_EQ(w.writePos, screenCell(61, 15));

    w.close();
    EXPECT_EQ(w.slot, 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SaveSlotTest, StatusBarOpenedWithoutSaving) {
    fillPattern();
    TextWindow bar(0, 1, 80, 1, 0, 7);
    bar.open(Saving::none);
    EXPECT_EQ(bar.slot, 0);
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(vp::cellChar(col, 1), 0xDF);
        EXPECT_EQ(vp::cellAttr(col, 1), 0x7F);
        EXPECT_EQ(vp::cellChar(col, 2), ' ');
        EXPECT_EQ(vp::cellAttr(col, 2), 0x70);
        EXPECT_EQ(vp::cellChar(col, 3), 0xDC);
        EXPECT_EQ(vp::cellAttr(col, 3), 0x78);
    }
    // A later saving open gets slot 1.
    TextWindow other(5, 5, 4, 1, 0, 7);
    other.open(Saving::background);
    EXPECT_EQ(other.slot, 1);
}

TEST_F(SaveSlotTest, SlotsAreTakenLowestFirstAndReused) {
    std::vector<TextWindow> windows;
    for (int16_t i = 0; i < 6; ++i)
        windows.emplace_back(static_cast<int16_t>(2 + 10 * i), 3, 5, 2, 0, 7);
    for (int16_t i = 0; i < 6; ++i) {
        windows[i].open(Saving::background);
        EXPECT_EQ(windows[i].slot, i + 1);
    }
    windows[0].close();
    TextWindow again(10, 12, 5, 2, 0, 7);
    again.open(Saving::background);
    EXPECT_EQ(again.slot, 1);
}

TEST_F(SaveSlotTest, SeventhSavingOpenIsFatal) {
    std::vector<TextWindow> windows(7, TextWindow(10, 10, 5, 2, 0, 7));
    for (int i = 0; i < 6; ++i)
        windows[i].open(Saving::background);
    expectProcessEnd([&] { windows[6].open(Saving::background); }, 255);
    EXPECT_EQ(vp::rowText(1, 1, 22), "ERROR: Unknown error! ");
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::normal);
}

TEST_F(SaveSlotTest, UnallocatableBackgroundIsFatal) {
    // A negative width makes an area the heap cannot supply.
    TextWindow w(10, 10, -5, 2, 0, 7);
    expectProcessEnd([&] { w.open(Saving::background); }, 255);
    EXPECT_EQ(vp::rowText(1, 1, 25), "ERROR: Not enuff memory! ");
    EXPECT_EQ(w.slot, 0);
}

TEST_F(SaveSlotTest, MisusedOpenAndCloseAreRefused) {
    fillPattern();
    TextWindow unsaved(30, 5, 10, 2, 0, 7);
    const auto before = snapshot();
    unsaved.close();
    EXPECT_EQ(snapshot(), before);

    TextWindow w(10, 10, 5, 2, 0, 7);
    w.open(Saving::background);
    const auto opened = snapshot();
    w.open(Saving::background); // already holds slot 1: neither redrawn nor given a second slot
    EXPECT_EQ(w.slot, 1);
    EXPECT_EQ(snapshot(), opened);
    w.close();
    EXPECT_EQ(snapshot(), before);
    TextWindow next(40, 10, 5, 2, 0, 7);
    next.open(Saving::background);
    EXPECT_EQ(next.slot, 1);
}

// Only the window that saved a background holds its slot: a copy holds
// none, a move takes it along, and a window that goes away while open
// (a fatal error, an exception) gives it back.
TEST_F(SaveSlotTest, TheSlotStaysWithTheWindowThatSaved) {
    {
        TextWindow gone(10, 10, 5, 2, 0, 7);
        gone.open(Saving::background);
        EXPECT_EQ(gone.slot, 1);
    }
    TextWindow w(10, 10, 5, 2, 0, 7);
    w.open(Saving::background);
    EXPECT_EQ(w.slot, 1);
    const TextWindow copy(w);
    EXPECT_EQ(copy.slot, 0);
    TextWindow moved(std::move(w));
    EXPECT_EQ(moved.slot, 1);
    EXPECT_EQ(w.slot, 0); // NOLINT(bugprone-use-after-move): the move's effect on it
    TextWindow next(40, 10, 5, 2, 0, 7);
    next.open(Saving::background);
    EXPECT_EQ(next.slot, 2);
}

TEST_F(SaveSlotTest, WindowPartlyOffTheScreen) {
    fillPattern();
    const auto before = snapshot();
    TextWindow w(70, 22, 20, 4, 0, 3); // reaches column 91 and row 27
    w.open(Saving::background);
    EXPECT_EQ(vp::cellChar(71, 22), 0xDF);
    EXPECT_EQ(vp::cellChar(75, 25), ' ');
    EXPECT_EQ(vp::cellAttr(75, 25), 0x30);
    w.close();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
