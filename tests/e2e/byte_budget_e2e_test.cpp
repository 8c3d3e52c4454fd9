// What docview writes to the terminal for each move, held to budgets: the
// bytes of a frame are fixed by the terminal description and the document,
// so a change that makes the output heavier fails here. The budgets are for
// the shipped document, set at 80 x 25; a taller pane's pages get more. With another document built
// in they are skipped, saying so: measure them again (make bench prints docview next to less) and
// set them here.
#include "key_response.hpp"
#include "pty_session.hpp"
#include "shipped_document.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace e2e;

// The heaviest page less writes paging forward through the same document in
// the same terminal (make bench, "one page down" of less: 1029-1195 bytes).
constexpr size_t lessPageBytes = 1195;
constexpr size_t lineBudget = 120;
// All of less's line moves from the top to the end of the same document
// (make bench, "bytes, the whole document a line down at a time").
constexpr size_t lessLinesBytes = 11333;
constexpr size_t pageBudget = lessPageBytes;
constexpr size_t searchPageBudget = lessPageBytes * 5 / 4;

struct TerminalBudget {
    const char* term;
    int percentOfXterm; // the budgets above are for xterm-256color at 80 x 25
    int columns = 80, rows = 25;
};

std::ostream& operator<<(std::ostream& out, const TerminalBudget& terminal) {
    return out << terminal.term << " " << terminal.columns << " x " << terminal.rows;
}

class ByteBudget : public testing::TestWithParam<TerminalBudget> {
  protected:
    void SetUp() override {
        const DocumentFigures figures = measureDocument(embeddedLines());
        if (figures != shippedFigures)
            GTEST_SKIP() << "the budgets are for the shipped document, and this build holds "
                            "another ("
                         << figures << "): measure them again with make bench";
        SessionOptions options;
        options.environment = {{"TERM", GetParam().term}};
        options.columns = GetParam().columns;
        options.rows = GetParam().rows;
        run = std::make_unique<PtySession>(DOCVIEW_PATH, options);
        ASSERT_TRUE(run->waitForText("Use our own viewer"));
        run->send(keys::enter);
        ASSERT_TRUE(run->waitForText("% Read"));
        run->waitQuiet();
    }

    // make bench runs less next to docview as here.
    static bool asTheBenchRuns() {
        return std::string_view(GetParam().term) == "xterm-256color" && GetParam().columns == 80 &&
               GetParam().rows == 25;
    }

    size_t budget(size_t xtermBudget) const {
        return xtermBudget * static_cast<size_t>(GetParam().percentOfXterm) / 100;
    }

    // A page of a taller pane has more lines to draw: its budget grows with
    // the pane's rows (22 at 25).
    size_t pageBudgetHere(size_t xtermBudget) const {
        return budget(xtermBudget) * static_cast<size_t>(GetParam().rows - 3) / 22;
    }

    struct Moves {
        int count = 0;
        size_t bytes = 0;
    };

    // Presses the key until it moves nothing any more; every move within
    // the budget.
    Moves moveToTheEnd(std::string_view key, size_t limit, const char* name) {
        Moves moves;
        for (;;) {
            const size_t bytes = respond(*run, key, 20ms, 500ms).bytes;
            if (bytes == 0)
                return moves;
            ++moves.count;
            moves.bytes += bytes;
            EXPECT_LE(bytes, limit) << name << " number " << moves.count << " to\n"
                                    << run->screenText();
        }
    }

    std::unique_ptr<PtySession> run;
};

// Each line move within its budget, and, as make bench runs them, all of
// them together within what less writes for the same way through the
// document.
TEST_P(ByteBudget, OneLineDownOrUpAnywhere) {
    const Moves downs = moveToTheEnd(keys::down, budget(lineBudget), "Down");
    EXPECT_GT(downs.count, 100);
    if (asTheBenchRuns()) {
        EXPECT_LE(downs.bytes, lessLinesBytes);
    }
    EXPECT_EQ(moveToTheEnd(keys::up, budget(lineBudget), "Up").count, downs.count);
}

TEST_P(ByteBudget, OnePageDownOrUpAnywhere) {
    EXPECT_GT(moveToTheEnd(keys::pageDown, pageBudgetHere(pageBudget), "PgDn").count, 1);
    EXPECT_GT(moveToTheEnd(keys::pageUp, pageBudgetHere(pageBudget), "PgUp").count, 1);
}

TEST_P(ByteBudget, EverySearchPage) {
    run->send(keys::f1);
    ASSERT_TRUE(run->waitForText("Enter text string to search for:"));
    run->send("the");
    run->send(keys::enter);
    run->send(keys::enter);
    ASSERT_TRUE(run->waitForText("SEARCH MODE"));
    run->waitQuiet();
    int pages = 0;
    for (;;) {
        const size_t bytes = respond(*run, " ").bytes;
        if (run->screenText().find("End of Search") != std::string::npos)
            break;
        ++pages;
        EXPECT_LE(bytes, pageBudgetHere(searchPageBudget)) << "page " << pages << "\n"
                                                           << run->screenText();
    }
    EXPECT_GT(pages * (GetParam().rows - 3), 110) << "pages of the search";
}

TEST_P(ByteBudget, AKeyThatChangesNothingWritesNothing) {
    const std::pair<const char*, std::string_view> atTheTop[] = {
        {"Up", keys::up}, {"PgUp", keys::pageUp}, {"Home", keys::home}, {"x", "x"}};
    for (const auto& [name, key] : atTheTop)
        EXPECT_EQ(respond(*run, key, 20ms, 300ms).bytes, 0U) << name << " at the top";
}

// Keys that arrive together are answered with one frame, of the screen
// after the last of them: the screen that pressing them one by one from the
// top ends on.
TEST_P(ByteBudget, KeysTypedTogetherCostOneFrame) {
    struct Batch {
        std::string_view key;
        int times;
    };
    for (const Batch batch : {Batch{keys::pageDown, 5}, Batch{keys::down, 20}}) {
        std::string together;
        for (int i = 0; i < batch.times; ++i)
            together += batch.key;
        const std::string top = run->screenText();
        const size_t bytes = respond(*run, together, 50ms).bytes;
        EXPECT_LE(bytes, pageBudgetHere(pageBudget)) << batch.times << " x " << batch.key.substr(1);
        const std::string endedTogether = run->screenText();
        EXPECT_NE(endedTogether, top);
        respond(*run, keys::home, 20ms, 500ms);
        EXPECT_EQ(run->screenText(), top);
        for (int i = 0; i < batch.times; ++i)
            respond(*run, batch.key, 20ms, 500ms);
        EXPECT_EQ(run->screenText(), endedTogether) << batch.times << " x " << batch.key.substr(1);
        respond(*run, keys::home, 20ms, 500ms);
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ByteBudget,
                         testing::Values(TerminalBudget{"xterm-256color", 100},
                                         TerminalBudget{"linux", 120},
                                         TerminalBudget{"screen-256color", 120},
                                         // Centred in a wider terminal that has left
                                         // and right margins (libvterm does), a
                                         // scroll moves the screen's columns only.
                                         TerminalBudget{"xterm-256color", 100, 100, 30},
                                         TerminalBudget{"xterm-256color", 100, 200, 60}),
                         [](const testing::TestParamInfo<TerminalBudget>& info) {
                             std::string name = std::string(info.param.term) + "_" +
                                                std::to_string(info.param.columns) + "x" +
                                                std::to_string(info.param.rows);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
