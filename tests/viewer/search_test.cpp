#include "viewer_fixture.hpp"

#include <cstring>
#include <set>

namespace vp = virtualPlatform;

namespace {

// The dialog: x 20, y 10, so window column c is screen column 20 + c and
// window row r is screen row 10 + r.
constexpr int fieldRow = 12;
constexpr int toggleRow = 15;

void expectToggle(bool sensitive) {
    EXPECT_EQ(vp::rowText(toggleRow, 36, 38), sensitive ? "YES" : "yes");
    EXPECT_EQ(vp::rowText(toggleRow, 41, 42), sensitive ? "no" : "NO");
    EXPECT_EQ(rowAttrs(toggleRow, 36, 38), std::vector<uint8_t>(3, sensitive ? 0x1E : 0x70));
    EXPECT_EQ(rowAttrs(toggleRow, 41, 42), std::vector<uint8_t>(2, sensitive ? 0x70 : 0x1E));
}

void expectField(const std::string& text) {
    EXPECT_EQ(vp::rowText(fieldRow, 25, 56), text + std::string(32 - text.size(), '\xB0'));
    EXPECT_EQ(rowAttrs(fieldRow, 25, 56), std::vector<uint8_t>(32, 0x1E));
}

// The pane row shows matches (background red) exactly on these columns.
void expectMarks(int row, const std::set<int>& columns) {
    std::vector<uint8_t> expected;
    for (int col = 1; col <= 80; ++col)
        expected.push_back(columns.count(col) ? 0x4E : 0x1E);
    EXPECT_EQ(rowAttrs(row), expected) << "row " << row;
}

std::set<int> span(int from, int to) {
    std::set<int> columns;
    for (int col = from; col <= to; ++col)
        columns.insert(col);
    return columns;
}

// Types the text into the field and accepts the case setting as it stands.
void enterSearch(const std::string& text) {
    vp::pushText(text);
    vp::pushKeys({Key::enter, Key::enter});
}

TEST_F(ViewerTest, FirstDialogShowsEmptyFieldAndCaseOff) {
    EXPECT_THROW(askSearchText(search), vp::ScriptEnded);
    EXPECT_EQ(vp::rowText(10, 21, 60), std::string(40, '\xDF'));
    EXPECT_EQ(vp::rowText(16, 21, 60), std::string(40, '\xDC'));
    EXPECT_EQ(vp::rowText(11, 21, 60), "    Enter text string to search for:    ");
    EXPECT_EQ(vp::rowText(14, 21, 60),
              std::string(9, ' ') + "Case-sensitive search?" + std::string(9, ' '));
    EXPECT_EQ(rowAttrs(11, 21, 60), std::vector<uint8_t>(40, 0x70));
    expectField("");
    expectToggle(false);
}

TEST_F(ViewerTest, NextDialogShowsTheLastTextAndSetting) {
    useLines({"a ship", "no match"});
    // Case on at the question, Esc on the shown page, then a new search.
    runViewerOn({Key::f1, 's', 'h', 'i', 'p', Key::enter, 'y', Key::enter, Key::esc, Key::f1});
    EXPECT_TRUE(search.caseSensitive);
    EXPECT_STREQ(search.pattern, "ship");
    expectField("ship");
    expectToggle(true);
}

TEST_F(ViewerTest, EscInTheFieldRestoresTheScreen) {
    runViewerOn({Key::pgDn});
    const std::vector<uint8_t> before = snapshot();

    vp::pushText("abc");
    vp::pushKeys({Key::esc});
    searchFromTop();
    EXPECT_EQ(viewer.topLine, 22);
    EXPECT_EQ(snapshot(), before);
    EXPECT_STREQ(search.text, "");
}

TEST_F(ViewerTest, TextWithoutVisibleCharacterIsRefusedSilently) {
    for (const std::string text : {"", "   "}) {
        SCOPED_TRACE("\"" + text + "\"");
        vp::pushText(text);
        vp::pushKeys({Key::enter, Key::esc}); // Esc back in the field
        EXPECT_FALSE(askSearchText(search));
        EXPECT_EQ(vp::keysLeft(), 0u);
        EXPECT_EQ(vp::bells(), 0);
        EXPECT_STREQ(search.text, text.c_str());
    }
}

TEST_F(ViewerTest, NavigationKeyAsFirstKeyKeepsTheLastText) {
    // No text yet: back to the field, where Esc leaves.
    vp::pushKey(Key::f1);
    vp::pushKeys({Key::esc});
    EXPECT_FALSE(askSearchText(search));
    EXPECT_EQ(vp::keysLeft(), 0u);

    std::strcpy(search.text, "ship");
    for (Key first : {Key::f1, Key::down, Key::pgUp, Key::f6}) {
        vp::pushKeys({first, Key::enter});
        EXPECT_TRUE(askSearchText(search)) << pcKeyCode(first);
        EXPECT_STREQ(search.pattern, "SHIP");
    }
}

TEST_F(ViewerTest, CaseQuestionKeys) {
    const struct {
        std::vector<vp::ScriptKey> keys;
        bool accepted;
        bool sensitive;
    } cases[] = {
        // y and n say the answer; any other character turns it over.
        {{'y', Key::enter}, true, true},
        {{'y', 'y', Key::enter}, true, true},
        {{'Y', 'n', Key::enter}, true, false},
        {{'y', 'N', Key::enter}, true, false},
        {{'x', Key::enter}, true, true},
        {{'x', 'x', Key::enter}, true, false},
        {{'y', 'x', Key::enter}, true, false},
        {{Key::up, Key::enter}, true, false}, // an extended key turns it over twice
        {{'y', Key::esc, Key::esc}, false, true},
    };
    for (const auto& c : cases) {
        search = SearchState{};
        vp::pushText("ship");
        vp::pushKeys({Key::enter});
        for (vp::ScriptKey k : c.keys)
            vp::pushKey(k);
        EXPECT_EQ(askSearchText(search), c.accepted);
        EXPECT_EQ(search.caseSensitive, c.sensitive);
        EXPECT_EQ(vp::cursorShape(), platform::CursorShape::hidden);
        EXPECT_EQ(vp::keysLeft(), 0u);
    }
}

TEST_F(ViewerTest, ToggleIsRedrawnAfterEachKey) {
    vp::pushText("ship");
    vp::pushKeys({Key::enter, 'y'});
    EXPECT_THROW(askSearchText(search), vp::ScriptEnded);
    expectToggle(true);
    EXPECT_EQ(vp::cursorShape(), platform::CursorShape::normal);
    EXPECT_EQ(vp::cursorCol(), 43);
    EXPECT_EQ(vp::cursorRow(), toggleRow);
}

TEST_F(ViewerTest, MatchesAreMarkedByCaseAndNeverOverlap) {
    useLines({"ship", "SHIP", "Ship", "a ship", "shIp and ship", "AAAA", "AAA"});
    const struct {
        const char* text;
        bool sensitive;
        std::vector<std::set<int>> marks; // pane rows 1 to 7
    } cases[] = {
        {"ship",
         false,
         {span(1, 4), span(1, 4), span(1, 4), span(3, 6), {1, 2, 3, 4, 10, 11, 12, 13}}},
        {"ship", true, {span(1, 4), {}, {}, span(3, 6), span(10, 13)}},
        {" ship", false, {{}, {}, {}, span(2, 6), span(9, 13)}},
        {"aa", false, {{}, {}, {}, {}, {}, span(1, 4), span(1, 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" case " << c.sensitive);
        search = SearchState{}; // an empty field to type into
        search.caseSensitive = c.sensitive;
        enterSearch(c.text);
        vp::pushKey(Key::esc);
        searchFromTop();
        EXPECT_EQ(viewer.topLine, 0);
        for (int row = 1; row <= 7; ++row)
            expectMarks(3 + row, row <= static_cast<int>(c.marks.size()) ? c.marks[row - 1]
                                                                         : std::set<int>{});
    }
}

// Without case, every letter that code page 437 has in both cases finds the
// other case; letters it has in one case only find just themselves.
TEST_F(ViewerTest, SearchWithoutCaseFoldsEveryLetterWithTwoCases) {
    const struct {
        const char* small;
        const char* capital;
    } pairs[] = {{"a", "A"},       {"z", "Z"},       {"\x81", "\x9A"}, {"\x82", "\x90"},
                 {"\x84", "\x8E"}, {"\x86", "\x8F"}, {"\x87", "\x80"}, {"\x91", "\x92"},
                 {"\x94", "\x99"}, {"\xA4", "\xA5"}, {"\xE5", "\xE4"}, {"\xED", "\xE8"}};
    const auto finds = [this](const std::string& typed, const std::string& line) {
        useLines({"<" + line + ">"});
        search = SearchState{};
        enterSearch(typed);
        EXPECT_TRUE(askSearchText(search));
        return pageHasMatch(search, 0);
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.capital);
        EXPECT_TRUE(finds(pair.small, pair.capital));
        EXPECT_TRUE(finds(pair.capital, pair.small));
        EXPECT_TRUE(finds(pair.capital, pair.capital));
    }
    // \xA0 is a with an acute, \x85 a with a grave, \x98 y with a diaeresis,
    // \xE1 sharp s: none has a capital in code page 437.
    const struct {
        const char* typed;
        const char* line;
    } distinct[] = {{"\xA0", "A"}, {"a", "\xA0"}, {"\x85", "A"}, {"\x98", "Y"}, {"\xE1", "S"}};
    for (const auto& d : distinct) {
        SCOPED_TRACE(d.typed);
        EXPECT_FALSE(finds(d.typed, d.line));
    }
}

TEST_F(ViewerTest, CapitalsFindAccentedWordsAndMarkThem) {
    useLines({"Caf\x82 au lait", "CAF\x90", "cafe"});
    enterSearch("CAF\x90");
    vp::pushKey(Key::esc);
    searchFromTop();
    expectMarks(4, span(1, 4));
    expectMarks(5, span(1, 4));
    expectMarks(6, {});
}

// Line numbers of the document with the word "needle".
std::vector<std::string> needlesAt(std::initializer_list<int> at) {
    std::vector<std::string> lines = numberedLines(236);
    for (int i : at)
        lines[static_cast<size_t>(i)] = "a needle in line " + std::to_string(i);
    return lines;
}

TEST_F(ViewerTest, SearchWalksForwardOverPagesWithMatches) {
    useLines(needlesAt({5, 50, 216}));
    // Line 216 lies on both of the last two pages.
    const int16_t shown[] = {0, 44, 198, 214};
    for (int spaces = 0; spaces <= 4; ++spaces) {
        SCOPED_TRACE(testing::Message() << spaces << " x Space");
        vp::reset();
        search = SearchState{};
        viewer.topLine = 0;
        drawPage(viewer.windows.pane, 0);
        enterSearch("needle");
        for (int i = 0; i < spaces; ++i)
            vp::pushKeys({' '});
        if (spaces < 4) {
            EXPECT_THROW(searchFromTop(), vp::ScriptEnded);
            EXPECT_EQ(vp::rowText(4), padded(documentLine(shown[spaces])));
            EXPECT_EQ(vp::elapsedMilliseconds(), 0);
        } else {
            vp::pushKey('x'); // ends the end notice
            searchFromTop();
            EXPECT_EQ(vp::keysLeft(), 0u);
            EXPECT_EQ(vp::bells(), 1);
            EXPECT_EQ(vp::rowText(4), padded(documentLine(214))); // the last page shown
        }
        EXPECT_EQ(viewer.topLine, 0);
    }
}

TEST_F(ViewerTest, EscOnAShownPageStopsThereAndOtherInputIsIgnored) {
    useLines(needlesAt({200}));
    viewer.mouseActive = true;
    vp::pushMouse(7);
    enterSearch("needle");
    vp::pushKeys({'x', Key::enter});
    vp::pushKey(Key::f2);
    vp::pushKey(Key::esc);
    searchFromTop();
    EXPECT_EQ(viewer.topLine, 198);
    EXPECT_EQ(vp::mouseCalls(), 0);
    EXPECT_EQ(vp::printerJobsEnded(), 0);
    expectMarks(3 + 3, span(3, 8));
}

TEST_F(ViewerTest, SearchFromTheLastPageLooksAtItTwice) {
    useLines(needlesAt({230}));
    viewer.topLine = 214;
    enterSearch("needle");
    vp::pushKeys({' '});
    EXPECT_THROW(searchFromTop(), vp::ScriptEnded); // waiting on the second showing
    EXPECT_EQ(vp::rowText(4), padded(documentLine(214)));

    search = SearchState{};
    enterSearch("needle");
    vp::pushKeys({' ', ' ', Key::enter});
    searchFromTop();
    EXPECT_EQ(vp::bells(), 1);
    EXPECT_EQ(vp::keysLeft(), 0u);
    EXPECT_EQ(viewer.topLine, 214);
}

TEST_F(ViewerTest, NoMatchShowsSearchModeThenTheEndNotice) {
    runViewerOn({Key::pgDn});
    const std::string paneBefore = vp::screenText().substr(3 * 81);
    const std::string row14Before = vp::rowText(14);
    // The key that ends the notice is taken by it; the pane is as it was.
    enterSearch("no such text anywhere");
    vp::pushText("j");
    searchFromTop();
    EXPECT_EQ(vp::keysLeft(), 0u);
    EXPECT_EQ(viewer.topLine, 22);
    EXPECT_EQ(vp::screenText().substr(3 * 81), paneBefore);
    EXPECT_EQ(vp::bells(), 1);

    // The notice stays until that key; the dialog is gone already.
    enterSearch("no such text anywhere");
    EXPECT_THROW(searchFromTop(), vp::ScriptEnded);
    EXPECT_EQ(vp::rowText(12, 31, 48), "  End of Search!  ");
    EXPECT_EQ(rowAttrs(12, 31, 48), std::vector<uint8_t>(18, 0x70));
    EXPECT_EQ(vp::rowText(14), row14Before);
    EXPECT_EQ(vp::elapsedMilliseconds(), 0);

    EXPECT_EQ(vp::rowText(2), " [ SEARCH MODE ]           \xB3 Find Again Space bar \xB3"
                              "              End Search ESC ");
    std::vector<uint8_t> attrs(80, 0x70);
    for (auto [from, to] : {std::pair{2, 16}, {41, 49}, {77, 80}})
        for (int col = from; col <= to; ++col)
            attrs[col - 1] = 0x74;
    EXPECT_EQ(rowAttrs(2), attrs);
}

TEST_F(ViewerTest, ViewerTakesTheFoundPageWithoutMarks) {
    useLines(needlesAt({100}));
    vp::pushKey(Key::f1);
    enterSearch("needle");
    vp::pushKey(Key::esc);
    runViewerOn({});
    EXPECT_EQ(viewer.topLine, 88);
    expectPage(88);
    EXPECT_EQ(vp::rowText(2, 1, 6), " Quit ");
    EXPECT_EQ(percent(), " 46");
}

} // namespace

// The search keys of less: ? searches backward, n and N repeat the last
// search forward and backward from the page shown, in search mode as well
// as after it; with no search yet they ask for one.
TEST_F(ViewerTest, SearchKeysOfLess) {
    const std::vector<vp::ScriptKey> needle = {'n', 'e', 'e',        'd',
                                               'l', 'e', Key::enter, Key::enter};
    const auto after = [&needle](std::vector<vp::ScriptKey> keys, std::size_t at) {
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), needle.begin(), needle.end());
        return keys;
    };
    // Matches on lines 5, 50, 100 and 216. Forward the pages start at 0,
    // 22, 44, ..., 198, 214; backward from 214 at 192, 170, ..., 82, 60.
    const struct {
        const char* name;
        std::vector<vp::ScriptKey> keys;
        int16_t top;
    } cases[] = {
        {"/ stops on the first page", after({'/', Key::esc}, 1), 0},
        {"n after search mode", after({'/', Key::esc, 'n', Key::esc}, 1), 44},
        {"n twice", after({'/', Key::esc, 'n', Key::esc, 'n', Key::esc}, 1), 88},
        {"N back", after({'/', Key::esc, 'n', Key::esc, 'n', Key::esc, 'N', Key::esc}, 1), 44},
        {"n and N in search mode", after({'/', 'n', 'n', 'N', Key::esc}, 1), 44},
        {"? from the end", after({Key::end, '?', Key::esc}, 2), 214},
        {"? and Space go on backward", after({Key::end, '?', ' ', Key::esc}, 2), 82},
        {"N with no search yet asks for one", after({Key::pgDn, 'N', Key::esc}, 2), 0},
        {"n with no search yet asks for one", after({Key::pgDn, 'n', Key::esc}, 2), 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vp::reset();
        useLines(needlesAt({5, 50, 100, 216}));
        search = SearchState{};
        for (vp::ScriptKey k : c.keys)
            vp::pushKey(k);
        EXPECT_THROW(runViewer(viewer, search), vp::ScriptEnded);
        EXPECT_EQ(viewer.topLine, c.top);
        expectPage(c.top);
        EXPECT_EQ(vp::bells(), 0);
    }
}

// n past the last match, or on the last page, says so until a key and
// stays where it was.
TEST_F(ViewerTest, RepeatedSearchWithNothingFurtherShowsTheEnd) {
    useLines(needlesAt({5}));
    const struct {
        const char* name;
        std::vector<vp::ScriptKey> moves;
        int16_t top;
    } cases[] = {{"n on the last page", {Key::end, 'n'}, 214},
                 {"N on the first page", {'N'}, 0},
                 {"n past the last match", {'n'}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vp::reset();
        search = SearchState{};
        vp::pushKey('/');
        enterSearch("needle");
        vp::pushKey(Key::esc);
        for (vp::ScriptKey k : c.moves)
            vp::pushKey(k);
        EXPECT_THROW(runViewer(viewer, search), vp::ScriptEnded);
        EXPECT_EQ(vp::rowText(12, 31, 48), "  End of Search!  ");
        EXPECT_EQ(vp::bells(), 1);
        EXPECT_EQ(viewer.topLine, c.top);
    }
}
