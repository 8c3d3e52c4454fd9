// Strings kept by a pair of numbers: each found again, where it was first
// kept, however many come after it.
#include "allocation_count.hpp"
#include "platform/terminal/controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

// A terminal's controls hold a few dozen of these records, made at start:
// one with nothing kept takes no heap.
TEST(KeptStrings, RecordsWithNothingKeptTakeNoHeap) {
    const long before = allocationCount();
    const Controls controls;
    const Controls copied = controls; // as the display keeps its own
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_EQ(keep(copied.moveTo.formatted, 1, 1, "kept"), "kept");
    EXPECT_GT(allocationCount() - before, 0);
}

TEST(KeptStrings, EachIsFoundWhereItWasKeptAsTheTableGrows) {
    KeptStrings strings;
    EXPECT_EQ(keptAt(strings, 0, 0), nullptr);
    // Pairs as a 200 x 200 terminal's cursor addresses give them, and the
    // colour pairs' larger numbers; far more than the first table holds.
    std::vector<const std::string*> kept;
    for (size_t first = 0; first <= 200; first += 7)
        for (size_t second = 0; second <= 0x200; second += 13)
            kept.push_back(&keep(strings, first, second,
                                 std::to_string(first) + ";" + std::to_string(second)));
    size_t index = 0;
    for (size_t first = 0; first <= 200; first += 7)
        for (size_t second = 0; second <= 0x200; second += 13) {
            const std::string* found = keptAt(strings, first, second);
            ASSERT_EQ(found, kept[index++]) << first << ";" << second;
            EXPECT_EQ(*found, std::to_string(first) + ";" + std::to_string(second));
        }
    EXPECT_EQ(keptAt(strings, 1, 1), nullptr);
    EXPECT_EQ(keptAt(strings, 0x201, 0), nullptr);
}

} // namespace
} // namespace terminal
