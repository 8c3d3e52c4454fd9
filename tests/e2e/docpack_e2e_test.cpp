// docpack --into on the built viewer: the new program shows, and exports, the
// new document; the original program is left as it was.
#include "harness/pty_session.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before a
// program reads it.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// With the scratch directory as working directory, names such as doc.txt need no path, and the
// viewer's ASCII.DOX lands there too.
e2e::SessionOptions in(const ScratchDir& dir) {
    e2e::SessionOptions options;
    options.workingDirectory = dir.path.string();
    return options;
}

e2e::PlainRun docpack(const ScratchDir& dir, std::vector<std::string> arguments) {
    e2e::SessionOptions options = in(dir);
    options.arguments = std::move(arguments);
    return e2e::runWithoutTerminal(DOCPACK_PATH, options);
}

TEST(DocpackEndToEnd, PackedViewerExportsTheNewDocument) {
    ScratchDir dir;
    const std::string longest(80, '=');
    writeBytes(dir.path / "doc.txt",
               "┌── A small guide ──┐\n\n  Second line, après.\n" + longest + "\n");
    const std::string viewerBefore = readBytes(DOCVIEW_PATH);

    const e2e::PlainRun pack =
        docpack(dir, {"--into", DOCVIEW_PATH, "doc.txt", "-o", "small-viewer"});
    ASSERT_EQ(pack.exitStatus, 0) << pack.standardError;
    EXPECT_EQ(readBytes(DOCVIEW_PATH), viewerBefore) << "the input program is left unchanged";
    const fs::path smallViewer = dir.path / "small-viewer";
    EXPECT_NE(fs::status(smallViewer).permissions() & fs::perms::owner_exec, fs::perms::none);

    e2e::PtySession run(smallViewer.string(), in(dir));
    ASSERT_TRUE(run.waitForText("Create ASCII DoX")) << run.screenText();
    run.send(e2e::keys::down);
    run.send(e2e::keys::enter);
    ASSERT_TRUE(run.waitForText("[ Press any key to continue ]")) << run.screenText();
    // The document goes in as UTF-8 with LF and comes out in code page 437 with CRLF: the frame
    // corners become DA and BF, and the è of "après" becomes 8A.
    EXPECT_EQ(readBytes(dir.path / "ASCII.DOX"),
              "\xDA\xC4\xC4 A small guide \xC4\xC4\xBF\r\n\r\n  Second line, apr\x8As.\r\n" +
                  longest + "\r\n");
    run.send(" ");
    // The program ends after two keys; the wait lets the first take effect before the second is
    // sent.
    run.waitQuiet();
    run.send(" ");
    ASSERT_TRUE(run.waitForExit()) << run.screenText();
    EXPECT_EQ(run.exitStatus(), 0);
}

TEST(DocpackEndToEnd, RefusesABadDocumentAndWritesNothing) {
    ScratchDir dir;
    // The tab is the first character of the second line, which the message must point to as 2:1.
    writeBytes(dir.path / "doc.txt", "fine\n\ttabbed\n");
    const e2e::PlainRun pack =
        docpack(dir, {"--into", DOCVIEW_PATH, "doc.txt", "-o", "small-viewer"});
    EXPECT_EQ(pack.exitStatus, 1);
    EXPECT_NE(pack.standardError.find("doc.txt:2:1:"), std::string::npos) << pack.standardError;
    EXPECT_FALSE(fs::exists(dir.path / "small-viewer"));
}

TEST(DocpackEndToEnd, RefusesAViewerCutShortRightAfterItsStore) {
    ScratchDir dir;
    const std::string viewer = readBytes(DOCVIEW_PATH);
    // The length is given because the item holds zero bytes, at the first of which a plain C
    // string would end: four letters and twelve zeros make 16.
    const std::string endItem("STOP\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    const std::size_t storeEnd = viewer.find(endItem) + endItem.size();
    // With nothing after the store, the copy below would be the whole viewer and nothing would be
    // cut.
    ASSERT_LT(storeEnd, viewer.size()) << "the built viewer goes on after its store";
    // The store is kept whole and everything behind it is dropped, so docpack has to notice the
    // missing rest of the program.
    writeBytes(dir.path / "cut-viewer", viewer.substr(0, storeEnd));
    writeBytes(dir.path / "doc.txt", "A new text.\n");

    const e2e::PlainRun pack =
        docpack(dir, {"--into", "cut-viewer", "doc.txt", "-o", "small-viewer"});
    EXPECT_EQ(pack.exitStatus, 1);
    EXPECT_NE(pack.standardError.find("cut-viewer is cut short"), std::string::npos)
        << pack.standardError;
    EXPECT_FALSE(fs::exists(dir.path / "small-viewer"));
}

} // namespace
