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

const fs::path kBuiltHelp = fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP";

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
    bytes.insert(HelpTopicStarts[4], "one more word ");  // inside topic 5
    const std::vector<std::string> faults = helpFileFaults(bytes);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("topic 6 starts at"), std::string::npos) << faults[0];
}

TEST(HelpFile, OpeningFindsTheFileWithoutRegardToCase) {
    const fs::path home = fs::current_path();
    const fs::path d = fs::temp_directory_path() / ("vorendal-help-" + std::to_string(::getpid()));
    fs::create_directories(d);
    fs::current_path(d);
    HelpFile f;
    EXPECT_FALSE(openHelpFile(f));
    std::ofstream("vorendal.hlp", std::ios::binary) << "xxIntro\\";
    EXPECT_TRUE(openHelpFile(f));
    EXPECT_EQ(readHelpTopic(f, 1), "Intro");
    EXPECT_EQ(readHelpTopic(f, 10), "");
    closeHelpFile(f);
    EXPECT_EQ(readHelpTopic(f, 1), "") << "closed";
    fs::current_path(home);
    fs::remove_all(d);
}

}  // namespace
}  // namespace vorendal
