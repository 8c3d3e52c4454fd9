#include "viewer_fixture.hpp"

namespace {

// A page is the pane's 22 rows, or the whole of a shorter document; the
// last full page ends on the last line.
TEST_F(ViewerTest, PagesFollowTheDocumentsLength) {
    const struct {
        int lines;
        int16_t pageRows;
        int16_t lastPageStart;
        int16_t afterFirstPage; // nextPageStart(0)
    } cases[] = {{0, 0, 0, 0},   {1, 1, 0, 0},     {21, 21, 0, 0},   {22, 22, 0, 0},
                 {23, 22, 1, 1}, {44, 22, 22, 22}, {45, 22, 23, 22}, {236, 22, 214, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines");
        useLines(numberedLines(c.lines));
        EXPECT_EQ(pageRows(), c.pageRows);
        EXPECT_EQ(lastPageStart(), c.lastPageStart);
        EXPECT_EQ(nextPageStart(0), c.afterFirstPage);
        EXPECT_EQ(lastLineOfPage(c.lastPageStart), lastLine);
    }
}

} // namespace
