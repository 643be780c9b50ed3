// VORENDAL.HLP as bytes: reading a topic, laying its text out on the
// grid, and the checks the build runs over the file it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include <unistd.h>

#include "files/help_file.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;

// The help file is expected in the same directory as VORENDAL_PIC_FILE.
const fs::path kBuiltHelp = fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP";

// Reads in binary, so that CR LF pairs and byte positions stay as they are on disk. A file that
// cannot be opened gives an empty string, not an error, which is why a caller has to check for
// that before it trusts the positions.
std::string builtHelp() {
    std::ifstream in(kBuiltHelp, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HelpFile, ATopicRunsToItsBackslashOrTheFileEnd) {
    const std::string bytes = "xxHello\r\nthere\\next\\tail";
    EXPECT_EQ(readTopicText(bytes, 3), "Hello\r\nthere");
    EXPECT_EQ(readTopicText(bytes, 16), "next");
    EXPECT_EQ(readTopicText(bytes, 21), "tail") << "no backslash: the end of the file";
    EXPECT_EQ(readTopicText(bytes, 24), "l") << "the last byte";
    EXPECT_EQ(readTopicText(bytes, 25), "") << "beyond the end";
    EXPECT_EQ(readTopicText(bytes, 0), "");
}

// The viewer's topics, read from the file it holds at their starts: one
// whose first topic is short and whose second runs to the end without a
// backslash, the rest past its end.
TEST(HelpFile, TheViewerReadsEachTopicAtItsStart) {
    // Topic 2 starts at byte 1364 (1-based), after 1363 bytes.
    const std::string shortFile = "xxIntro\\\r\n" + std::string(HelpTopicStarts[1] - 11, 'x') + "tail";
    const std::vector<std::string> want = {"Intro", "tail", "", "", "", "", "", "", ""};
    HelpFile file{shortFile, true};
    for (int k = 1; k <= kHelpTopicCount; ++k) EXPECT_EQ(readHelpTopic(file, k), want[k - 1]) << "topic " << k;
}

TEST(HelpFile, LayoutSkipsCarriageReturnsAndStopsTabsAtEightNPlusOne) {
    // Starts at row 2, column 2. The a takes column 2, the tab fills 3 to 8, and b lands on the
    // stop at 9. A line feed returns to column 1, not to the starting column, and the carriage
    // returns leave no glyph. The last two tabs fill columns 1 to 16, which leaves the end at 17.
    const HelpLayout l = layoutHelpText("a\tb\r\nc\r\r\n\t\t", 2, 2);
    std::string cells;
    for (const HelpGlyph& g : l.glyphs)
        cells += std::to_string(g.row) + ":" + std::to_string(g.col) + (g.ch == ' ' ? "_ " : std::string(1, static_cast<char>(g.ch)) + " ");
    EXPECT_EQ(cells, "2:2a 2:3_ 2:4_ 2:5_ 2:6_ 2:7_ 2:8_ 2:9b 3:1c "
                     "4:1_ 4:2_ 4:3_ 4:4_ 4:5_ 4:6_ 4:7_ 4:8_ 4:9_ 4:10_ 4:11_ 4:12_ 4:13_ 4:14_ 4:15_ 4:16_ ");
    EXPECT_EQ(l.endRow, 4);
    EXPECT_EQ(l.endCol, 17);
}

TEST(HelpFile, LayoutWrapsAfterColumnEighty) {
    const HelpLayout l = layoutHelpText(std::string(80, 'x') + "\t!", 1, 1);
    // The 80 letters fill row 1. The tab then starts at column 1 of row 2 and gives eight spaces,
    // and the exclamation mark follows in column 9: 80 + 8 + 1 = 89 glyphs.
    ASSERT_EQ(l.glyphs.size(), 81u + 8u);
    EXPECT_EQ(l.glyphs[79].col, 80);
    EXPECT_EQ(l.glyphs[80].row, 2);
    EXPECT_EQ(l.glyphs[80].col, 1);
    EXPECT_EQ(l.glyphs.back().col, 9);
    // A tab in column 80 prints one space and wraps.
    const HelpLayout t = layoutHelpText(std::string(79, 'x') + "\ty", 1, 1);
    EXPECT_EQ(t.glyphs.back().row, 2);
    EXPECT_EQ(t.glyphs.back().col, 1);
}

TEST(HelpFile, FaultsOfATopic) {
    // Text starts at row 2, column 2; every later line here at column 2 too.
    EXPECT_TRUE(helpTopicFaults(1, "fine\r\n").empty());
    std::string tall;
    // Each line begins with a space because a line feed returns to column 1, which must stay
    // blank. The 27 lines fill rows 2 to 28, and one more would stand on row 29.
    for (int i = 0; i < 27; ++i) tall += " line\r\n";
    EXPECT_TRUE(helpTopicFaults(1, tall).empty()) << "rows 2 to 28";
    EXPECT_EQ(helpTopicFaults(1, tall + " one too many").size(), 1u);
    // From column 2, 79 letters end in column 80 and 78 end in column 79, the last one allowed.
    EXPECT_EQ(helpTopicFaults(1, std::string(79, 'x')).size(), 1u) << "column 80";
    EXPECT_TRUE(helpTopicFaults(1, std::string(78, 'x')).empty());
    EXPECT_EQ(helpTopicFaults(1, "a\r\nb").size(), 1u) << "column 1";
    // Row 28 holds the frames of the navigation bar from column 40 on.
    std::string to28;
    // 26 line feeds lead from row 2 to row 28. The space then takes column 1, so 38 letters end in
    // column 39 and the 39th would touch the bar in column 40.
    for (int i = 0; i < 26; ++i) to28 += "\r\n";
    EXPECT_TRUE(helpTopicFaults(1, to28 + " " + std::string(38, 'x')).empty());
    EXPECT_EQ(helpTopicFaults(1, to28 + " " + std::string(39, 'x')).size(), 1u);
    // Row 7 of Jumping holds a picture from column 20 on and "->".
    const std::string row7 = "\r\n\r\n\r\n\r\n\r\n ";
    EXPECT_TRUE(helpTopicFaults(2, row7 + std::string(18, 'x')).empty());
    EXPECT_FALSE(helpTopicFaults(2, row7 + std::string(19, 'x')).empty());
    EXPECT_TRUE(helpTopicFaults(1, row7 + std::string(19, 'x')).empty()) << "no pictures";
    // Blanks may run across the picture; only visible characters clash. With 50 more blanks "ok"
    // starts in column 52, which is free, and with 49 it starts in column 51, which is not.
    EXPECT_TRUE(helpTopicFaults(2, row7 + std::string(50, ' ') + "ok").empty());
    EXPECT_FALSE(helpTopicFaults(2, row7 + std::string(49, ' ') + "ok").empty());
    // Here "ab" stands in columns 35 and 36.
    EXPECT_FALSE(helpTopicFaults(2, row7 + std::string(33, ' ') + "ab").empty()) << "the arrow";
    EXPECT_FALSE(helpTopicFaults(1, "bell\a").empty());
}

TEST(HelpFile, TheBuiltFileFitsAndMatchesHelpTopicStarts) {
    const std::string bytes = builtHelp();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(helpFileFaults(bytes), std::vector<std::string>{});
    const std::vector<int> starts = topicStartsOf(bytes);
    ASSERT_EQ(starts.size(), static_cast<size_t>(kHelpTopicCount));
    for (int k = 1; k <= kHelpTopicCount; ++k) {
        EXPECT_EQ(starts[k - 1], HelpTopicStarts[k - 1]);
        const std::string text = readTopicText(bytes, HelpTopicStarts[k - 1]);
        ASSERT_FALSE(text.empty()) << k;
        int lastRow = 0;
        for (const HelpGlyph& g : layoutHelpText(text).glyphs)
            if (g.ch != ' ') lastRow = g.row;
        EXPECT_LE(lastRow, 28) << "topic " << k;
        // Every line ends in CR LF; no byte outside printable ASCII and tab.
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                EXPECT_EQ(text[i - 1], '\r') << "topic " << k;
            } else if (c == '\r') {
                EXPECT_EQ(text[i + 1], '\n') << "topic " << k;
            }
            EXPECT_TRUE(c == '\t' || c == '\r' || c == '\n' || (c >= 32 && c < 127)) << k;
        }
    }
}

TEST(HelpFile, AStartThatNoLongerFollowsABackslashIsCaught) {
    std::string bytes = builtHelp();
    // Starts count from 1 but insert counts from 0, so the words go in after the first character
    // of topic 5. Its own start stays right, while the topics after it move by 14 bytes away from
    // the table; topic 6 is therefore the first one reported.
    bytes.insert(HelpTopicStarts[4], "one more word ");  // inside topic 5
    const std::vector<std::string> faults = helpFileFaults(bytes);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("topic 6 starts at"), std::string::npos) << faults[0];
}

TEST(HelpFile, OpeningFindsTheFileWithoutRegardToCase) {
    const fs::path home = fs::current_path();
    // The process id in the name keeps test runs at the same time out of each other's directory.
    const fs::path d = fs::temp_directory_path() / ("vorendal-help-" + std::to_string(::getpid()));
    fs::create_directories(d);
    fs::current_path(d);
    HelpFile f;
    EXPECT_FALSE(openHelpFile(f));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened below. The two leading bytes put the text at position 3, where
    // topic 1 is read.
    std::ofstream("vorendal.hlp", std::ios::binary) << "xxIntro\\";
    EXPECT_TRUE(openHelpFile(f));
    EXPECT_EQ(readHelpTopic(f, 1), "Intro");
    // The file has only eight bytes, so topic 10 starts beyond its end.
    EXPECT_EQ(readHelpTopic(f, 10), "");
    closeHelpFile(f);
    EXPECT_EQ(readHelpTopic(f, 1), "") << "closed";
    // The current directory belongs to the whole process, so it is put back for later tests, and
    // before the directory it points to is removed.
    fs::current_path(home);
    fs::remove_all(d);
}

}  // namespace
}  // namespace vorendal
