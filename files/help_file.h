// VORENDAL.HLP: nine topics of text at fixed byte positions, each ended
// by a backslash, and where their bytes land on the 80 x 30 text grid.
// Nothing here draws; the help viewer prints what these functions give.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorendal {

constexpr const char* kHelpFile = "VORENDAL.HLP";
constexpr int kHelpTopicCount = 9;

// The 1-based byte position at which each topic's text begins. The build
// checks these against the VORENDAL.HLP it makes and stops when they
// differ, naming the right ones.
constexpr std::array<int16_t, kHelpTopicCount> HelpTopicStarts = {
    3, 1364, 2244, 3213, 4909, 6435, 8005, 9446, 11200,
};

// The byte that ends a topic.
constexpr char kTopicEnd = '\\';

// A topic's text in the help file's bytes, from the 1-based position
// `start` up to (not including) the next backslash or the end of the
// bytes; "" for a start before the first byte or past the last.
std::string readTopicText(std::string_view bytes, int start);

// Every topic starts within the first 32,767 bytes and fits one screen;
// the file the build makes is 12 KB.
constexpr size_t kLargestHelpFile = 64 * 1024;

// The help file, read whole when the viewer starts and kept to its end.
struct HelpFile {
    std::string bytes;
    bool open = false;
};
// False when VORENDAL.HLP (found without regard to case) cannot be read
// whole, is no regular file or is larger than kLargestHelpFile.
bool openHelpFile(HelpFile& file, std::string_view name = kHelpFile);
void closeHelpFile(HelpFile& file);
// The text of topic 1..9; "" for a closed file or another number.
std::string readHelpTopic(HelpFile& file, int topic);

// Where the bytes of a topic's text go, starting at `row`, `col`: a
// carriage return is skipped, a line feed goes to column 1 of the next
// row, a tab prints spaces up to the next column 8n + 1 (at least one),
// every other byte is a glyph, wrapping to the next row after column 80.
// Tabs show as their spaces.
struct HelpGlyph {
    int row;
    int col;
    unsigned char ch;
};
struct HelpLayout {
    std::vector<HelpGlyph> glyphs;
    int endRow;  // the cursor after the text
    int endCol;
};
HelpLayout layoutHelpText(std::string_view text, int row = 2, int col = 2);

// One example move of topics 2 and 3: three tile pictures before the jump,
// "->" and three after, their top edge at y.
struct HelpExample {
    int topic;
    int y;
    int arrowRow;
    int before[3];
    int after[3];
};
constexpr int kHelpExampleCount = 8;
extern const HelpExample kHelpExamples[kHelpExampleCount];
constexpr int kExampleBeforeX[3] = {155, 191, 227};
constexpr int kExampleAfterX[3] = {299, 335, 371};
constexpr int kExampleArrowCol = 35;

// The last text row a topic may use; the navigation bar stands below it.
constexpr int kHelpLastTextRow = 28;

// The navigation bar: its words printed at row 29 from column 43, each in
// a raised frame. Frame k (1..4, left to right, "Index" to "Exit") is
// drawn by drawPanel round this rectangle, so its rims lie one pixel
// outside it.
constexpr int kHelpBarRow = 29;
constexpr int kHelpBarCol = 43;
struct HelpBarFrame {
    int left, top, right, bottom;
};
constexpr HelpBarFrame helpBarFrame(int k) { return {80 * k + 240, 440, 80 * k + 310, 470}; }

// What keeps a topic's text from fitting its screen: rows past the last,
// glyphs in columns 1 and 80 (under the screen's frame), under the frames
// of the navigation bar (row 28 from column 40 on) or under an example
// picture. One line for each fault; empty when the topic fits.
std::vector<std::string> helpTopicFaults(int topic, std::string_view text);

// Checks a whole help file: every topic fits and its start in
// HelpTopicStarts follows a backslash (or the file's first two bytes).
std::vector<std::string> helpFileFaults(std::string_view bytes);

// The start positions a help file's bytes call for: topic 1 at 3, every
// later one two bytes after the backslash that ends the one before.
std::vector<int> topicStartsOf(std::string_view bytes);

}  // namespace vorendal
