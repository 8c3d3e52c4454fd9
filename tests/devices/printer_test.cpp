/*
 * Prints a small document on a virtual printer and compares the exact bytes of the job, how the
 * job ended, the bell and the screen afterwards. The fixture opens the document and paints a
 * patterned screen before it takes a snapshot; a test then scripts keys, status bytes or a failure
 * and calls printDocument. Tests that call vp::reset do not use that snapshot.
 */
#include "devices/printer.hpp"
#include "document/document.hpp"
#include "document_blob.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"
#include "virtual_screen.hpp"

#include <string>
#include <vector>

namespace vp = virtualPlatform;

namespace {

// The empty line still has to send its line feed and carriage return, and the box drawing bytes
// have to go out unchanged.
const std::vector<std::string> lines = {"First line", "", "\xDA\xC4 box \xC4\xBF", "Last"};

class PrinterTest : public VirtualScreenTest {
  protected:
    void SetUp() override {
        VirtualScreenTest::SetUp();
        useDocumentStore(store.data());
        openDocument();
        // A screen of distinct cells, to see that it comes back whole.
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                ScreenWindow.putCharColoured(static_cast<uint8_t>('A' + (col + row) % 26), col, row,
                                             col % 16, row % 8);
        // Text and attributes are taken after the painting, as expectScreenUnchanged compares with
        // both.
        before = vp::screenText();
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                beforeAttrs.push_back(vp::cellAttr(col, row));
    }

    void expectScreenUnchanged() {
        EXPECT_EQ(vp::screenText(), before);
        // Equal text would not show a wrong colour, so the attributes are read again in the same
        // row and column order as in SetUp.
        std::vector<uint8_t> attrs;
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                attrs.push_back(vp::cellAttr(col, row));
        EXPECT_EQ(attrs, beforeAttrs);
    }

    // The document's lines are read in place from these bytes, so they have to live as long as the
    // test.
    std::vector<uint8_t> store = buildStore(lines);
    std::string before;
    std::vector<uint8_t> beforeAttrs;
};

// The bytes of a job that prints the first count lines.
std::vector<uint8_t> jobBytes(size_t count) {
    // One carriage return opens the job, line feed and carriage return end a line, and a form feed
    // closes it. For the first line alone that is 1 + 10 + 2 + 1 = 14 bytes; for all four lines it
    // is 33.
    std::vector<uint8_t> bytes = {13};
    for (size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), lines[i].begin(), lines[i].end());
        bytes.push_back(10);
        bytes.push_back(13);
    }
    bytes.push_back(12);
    return bytes;
}

TEST_F(PrinterTest, ReadyPrinterGetsEveryLineInTheByteLayout) {
    printDocument();
    EXPECT_EQ(vp::printerBytes(), jobBytes(lines.size()));
    EXPECT_EQ(vp::printerInitialiseCalls(), 1);
    EXPECT_EQ(vp::printerJobsEnded(), 1);
    EXPECT_EQ(vp::bells(), 0);
    expectScreenUnchanged();
}

TEST_F(PrinterTest, NoticeStandsOverTheMiddleRowsWhileTheJobRuns) {
    std::vector<std::string> rows;
    std::vector<std::vector<uint8_t>> attrs;
    vp::onPrinterWrite([&] {
        // The callback may run for many writes; only the first one takes the picture.
        if (!rows.empty())
            return;
        for (int row = 11; row <= 13; ++row) {
            rows.push_back(vp::rowText(row, 21, 59));
            std::vector<uint8_t> rowAttrs;
            for (int col = 21; col <= 59; ++col)
                rowAttrs.push_back(vp::cellAttr(col, row));
            attrs.push_back(rowAttrs);
        }
    });
    printDocument();
    // The callback holds references to rows and attrs, so it is removed before they go out of
    // scope.
    vp::onPrinterWrite(nullptr);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], std::string(39, '\xDF'));
    EXPECT_EQ(rows[1], "  Now Printing... Press [^X] to Abort  ");
    EXPECT_EQ(rows[2], std::string(39, '\xDC'));
    EXPECT_EQ(attrs[1], std::vector<uint8_t>(39, 0x70));
    expectScreenUnchanged();
}

TEST_F(PrinterTest, CtrlXStopsAfterTheLineDuringWhichItCame) {
    // The key waits before the job begins, yet the first line goes out whole and the form feed
    // still follows it.
    vp::pushKeys({Key::ctrlX});
    printDocument();
    EXPECT_EQ(vp::printerBytes(), jobBytes(1));
    EXPECT_EQ(vp::printerJobsStopped(), 1);
    EXPECT_EQ(vp::printerJobsEnded(), 1);
    expectScreenUnchanged();
}

TEST_F(PrinterTest, OneKeyIsReadPerLineAndOtherKeysAreLost) {
    // One key is taken after each line: a after the first, b after the second, Ctrl-X after the
    // third, so three lines are printed.
    vp::pushKeys({'a', 'b', Key::ctrlX});
    printDocument();
    EXPECT_EQ(vp::printerBytes(), jobBytes(3));
    EXPECT_EQ(vp::keysLeft(), 0u);
}

TEST_F(PrinterTest, KeysStillWaitingAfterTheJobAreLeftForTheViewer) {
    vp::pushKeys({'a', 'b', 'c', 'd', 'e', 'f'});
    printDocument();
    EXPECT_EQ(vp::printerBytes(), jobBytes(lines.size()));
    EXPECT_EQ(vp::printerJobsStopped(), 0);
    // Four lines take four of the six keys.
    EXPECT_EQ(vp::keysLeft(), 2u);
}

// The notice names the setting that chooses the printer.
const std::string notReadyText = "  Printer not ready! DOCVIEW_PRINTER names the printer.  ";
// Its columns, centred.
const int notReadyFirst = (80 - static_cast<int>(notReadyText.size())) / 2;
// The text has 57 characters, so it starts at column (80 - 57) / 2 = 11 and ends at column 67.
const int notReadyLast = notReadyFirst + static_cast<int>(notReadyText.size()) - 1;

TEST_F(PrinterTest, NotReadyPrinterGetsNothingAndTheNoticeShows) {
    const struct {
        // A status that already shows a fault refuses the printer without a reset. Only the last
        // case passes the first check, so it alone is reset, and the answer to that reset refuses
        // it.
        uint8_t status, afterReset;
        int resets;
    } cases[] = {
        {0x90 | 0x01, 0x90, 0}, // time-out
        {0x90 | 0x08, 0x90, 0}, // I/O error
        {0x90 | 0x20, 0x90, 0}, // out of paper
        {0x90, 0x08, 1},        // I/O error after the reset
    };
    for (const auto& c : cases) {
        vp::reset();
        vp::setPrinter(c.status, c.afterReset);
        EXPECT_FALSE(printerReady());
        EXPECT_EQ(vp::printerInitialiseCalls(), c.resets);
        vp::setPrinter(c.status, c.afterReset);
        std::vector<std::string> shown;
        // The notice is gone again when printDocument returns, so it is read while the program
        // waits. A single entry in shown means there was one wait.
        vp::onWait([&] {
            shown.push_back(vp::rowText(12, notReadyFirst, notReadyLast));
            for (int col = notReadyFirst; col <= notReadyLast; ++col)
                EXPECT_EQ(vp::cellAttr(col, 12), 0x70) << "col " << col;
        });
        const std::string screen = vp::screenText();
        printDocument();
        EXPECT_EQ(shown, std::vector<std::string>{notReadyText});
        EXPECT_TRUE(vp::printerBytes().empty());
        EXPECT_EQ(vp::printerJobsEnded(), 0);
        EXPECT_EQ(vp::bells(), 1);
        EXPECT_EQ(vp::elapsedMilliseconds(), 1500);
        EXPECT_EQ(vp::screenText(), screen) << "the printing notice was not left open either";
    }
}

TEST_F(PrinterTest, StatusBitsOtherThanTheThreeDoNotStopPrinting) {
    // 0x01 and 0x20 would refuse the printer in the first status, but do not in the answer to the
    // reset.
    vp::setPrinter(0x02 | 0x04 | 0x40, 0x01 | 0x20);
    EXPECT_TRUE(printerReady());
}

TEST_F(PrinterTest, JobThatFailsPartWayIsReportedAfterTheJob) {
    // The job breaks off at its first byte, inside the first line, and at byte 32 of 33, where
    // only the closing form feed is lost. Even that last case has to ring the bell and hold the
    // notice for 1500 ms.
    for (long failsAfter : {0L, 5L, static_cast<long>(jobBytes(lines.size()).size()) - 1}) {
        vp::reset();
        vp::setPrinterFailsAfter(failsAfter);
        printDocument();
        EXPECT_EQ(vp::printerBytes().size(), static_cast<size_t>(failsAfter));
        EXPECT_EQ(vp::printerJobsEnded(), 1);
        EXPECT_EQ(vp::bells(), 1) << failsAfter;
        EXPECT_EQ(vp::elapsedMilliseconds(), 1500);
    }
}

// A printer that takes nothing more holds the job until Ctrl-X; other keys
// typed meanwhile are lost, a typed ↑ among them (its byte is Ctrl-X's).
// The job has failed, which the notice says once the screen is back.
TEST_F(PrinterTest, CtrlXAbortsAJobThatAStalledPrinterHolds) {
    vp::setPrinterStallsAfter(5);
    // The printer stops after the carriage return and "Firs". The first three keys are dropped,
    // Key::ctrlX ends the job, and b is the one key left.
    vp::pushKeys({'a', Key::f1, 24, Key::ctrlX, 'b'});
    std::vector<std::string> shown;
    vp::onWait([&] { shown.push_back(vp::rowText(12, notReadyFirst, notReadyLast)); });
    printDocument();
    const std::vector<uint8_t> job = jobBytes(1);
    EXPECT_EQ(vp::printerBytes(), std::vector<uint8_t>(job.begin(), job.begin() + 5));
    EXPECT_EQ(vp::printerJobsEnded(), 1);
    EXPECT_EQ(vp::keysLeft(), 1u) << "keys after the Ctrl-X stay for the viewer";
    EXPECT_EQ(shown, std::vector<std::string>{notReadyText});
    expectScreenUnchanged();
}

} // namespace
