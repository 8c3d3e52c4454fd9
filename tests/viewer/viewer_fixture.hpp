// Fixture of the viewer and search tests: a fresh viewer and search state,
// a document of the tests' own, and readers of the pane and the status bar.
#pragma once

#include "devices/mouse.hpp"
#include "document/document.hpp"
#include "document/document_store.hpp"
#include "flow_support.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/viewer.hpp"

#include <initializer_list>
#include <string>
#include <vector>

inline std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

inline std::vector<uint8_t> rowAttrs(int row, int from = 1, int to = 80) {
    std::vector<uint8_t> attrs;
    for (int col = from; col <= to; ++col)
        attrs.push_back(virtualPlatform::cellAttr(col, row));
    return attrs;
}

inline std::string percent() {
    return virtualPlatform::rowText(2, 77, 79);
}

// The pane shows the page from line first, yellow on blue.
inline void expectPage(int16_t first) {
    for (int16_t r = 0; r < pageRows(); ++r) {
        SCOPED_TRACE(testing::Message() << "page " << first << ", row " << r + 1);
        ASSERT_EQ(virtualPlatform::rowText(4 + r), padded(documentLine(first + r)));
        ASSERT_EQ(rowAttrs(4 + r), std::vector<uint8_t>(80, 0x1E));
    }
}

// Lines "Line 0" and on, of lengths up to 80, each one different.
inline std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = "Line " + std::to_string(i);
        lines.push_back(line + std::string(static_cast<size_t>(i * 7 % (81 - line.size())), '.'));
    }
    return lines;
}

class ViewerTest : public VirtualScreenTest {
  protected:
    void SetUp() override {
        VirtualScreenTest::SetUp();
        // 236 lines: eleven pages, the last full one from line 214, the first
        // at 9 % read. The tests' own lines, so that they hold whatever
        // document the program ships; a test may take another with useLines.
        useLines(numberedLines(236));
    }
    // The test's store goes with it; later tests find the program's own.
    void TearDown() override { useDocumentStore(docStore); }

    void useDocument(const uint8_t* store) {
        useDocumentStore(store);
        openDocument();
    }

    // A document of these lines, kept for the rest of the test.
    void useLines(const std::vector<std::string>& lines) {
        store = buildStore(lines);
        useDocument(store.data());
    }

    // Runs the viewer on these keys until the script runs dry.
    void runViewerOn(std::initializer_list<virtualPlatform::ScriptKey> keys) {
        for (virtualPlatform::ScriptKey k : keys)
            virtualPlatform::pushKey(k);
        EXPECT_THROW(runViewer(viewer, search), virtualPlatform::ScriptEnded);
    }

    // A search from the page shown, as the viewer starts it; a dialog left
    // keeps the page.
    void searchFromTop(Direction direction = Direction::forward) {
        viewer.topLine =
            runSearch(search, viewer.windows, viewer.topLine, direction).value_or(viewer.topLine);
    }

    ViewerState viewer;
    SearchState search;
    std::vector<uint8_t> store;
};
