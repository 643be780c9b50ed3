/*
 * Loads the help file into memory, cuts topics out of it, lays their text on an 80-column grid and
 * checks that the text keeps clear of the pictures and bars. openHelpFile fills a HelpFile, and
 * readHelpTopic then uses a table of fixed start positions to take out one topic, ending at
 * kTopicEnd. The fault functions use the same reading and layout as the display path, so they
 * judge the positions layoutHelpText produces. Start positions, topics, rows and columns count
 * from 1, while offsets into the bytes count from 0.
 */
#include "files/help_file.h"

#include <utility>

#include "files/file_rules.h"
#include "files/game_dirs.h"

namespace vorendal {

const HelpExample kHelpExamples[kHelpExampleCount] = {
    {2, 88, 7, {1, 3, 0}, {0, 0, 1}},   {2, 200, 14, {5, 6, 0}, {0, 1, 5}},
    {2, 280, 19, {4, 4, 0}, {0, 0, 4}}, {2, 376, 25, {5, 7, 0}, {0, 2, 5}},
    {3, 72, 6, {1, 3, 0}, {0, 0, 1}},   {3, 152, 11, {5, 4, 5}, {0, 3, 5}},
    {3, 248, 17, {1, 2, 5}, {0, 3, 6}}, {3, 344, 23, {5, 3, 2}, {0, 0, 7}},
};

namespace {

// More than any screen can show; a file without its backslashes stops here.
constexpr size_t kLongestTopic = 65536;

// Both ends belong to their range, so two ranges that share a single pixel overlap.
bool overlaps(int l1, int r1, int l2, int r2) { return l1 <= r2 && l2 <= r1; }

// Whether the text cell (row, col) lies under a picture or the arrow of an
// example of the topic.
bool underExample(int topic, int row, int col) {
    // A text cell is 8 pixels wide and 16 high. A picture at y 88 reaches down to 119 and so
    // touches rows 6 to 8.
    const int cx = (col - 1) * 8, cy = (row - 1) * 16;
    for (const HelpExample& e : kHelpExamples) {
        if (e.topic != topic) continue;
        // The arrow is two cells wide and sits on one text row, so it is compared in cells, not
        // pixels.
        if (row == e.arrowRow && (col == kExampleArrowCol || col == kExampleArrowCol + 1))
            return true;
        if (!overlaps(cy, cy + 15, e.y, e.y + 31)) continue;
        for (int i = 0; i < 3; ++i) {
            if (overlaps(cx, cx + 7, kExampleBeforeX[i], kExampleBeforeX[i] + 31)) return true;
            if (overlaps(cx, cx + 7, kExampleAfterX[i], kExampleAfterX[i] + 31)) return true;
        }
    }
    return false;
}

// Whether the text cell (row, col) lies under a frame of the navigation bar.
bool underBar(int row, int col) {
    const int cx = (col - 1) * 8, cy = (row - 1) * 16;
    for (int k = 1; k <= 4; ++k) {
        const HelpBarFrame f = helpBarFrame(k);
        // The frame is widened by one pixel on each side, so text directly against it counts as
        // under it.
        if (overlaps(cy, cy + 15, f.top - 1, f.bottom + 1) &&
            overlaps(cx, cx + 7, f.left - 1, f.right + 1))
            return true;
    }
    return false;
}

}  // namespace

std::string readTopicText(std::string_view bytes, int start) {
    if (start < 1 || static_cast<size_t>(start) > bytes.size()) return {};
    // Start 3 is offset 2. The length limit applies before the search, so a topic with no end mark
    // gives at most kLongestTopic bytes.
    const std::string_view text = bytes.substr(static_cast<size_t>(start) - 1, kLongestTopic);
    return std::string(text.substr(0, text.find(kTopicEnd)));
}

bool openHelpFile(HelpFile& file, std::string_view name) {
    // Closing first means that a failed open leaves the file closed and empty, not holding the
    // earlier text.
    closeHelpFile(file);
    auto bytes = readWholeFile(resolveDataFile(name), kLargestHelpFile);
    if (!bytes) return false;
    file.bytes = std::move(*bytes);
    file.open = true;
    return true;
}

void closeHelpFile(HelpFile& file) {
    file.bytes.clear();
    file.open = false;
}

std::string readHelpTopic(HelpFile& file, int topic) {
    // A closed file and a topic number out of range both give an empty text.
    if (!file.open || topic < 1 || topic > kHelpTopicCount) return {};
    return readTopicText(file.bytes, HelpTopicStarts[topic - 1]);
}

HelpLayout layoutHelpText(std::string_view text, int row, int col) {
    HelpLayout out;
    auto put = [&](unsigned char ch) {
        out.glyphs.push_back({row, col, ch});
        // The wrap comes straight after column 80 is filled, so a line feed following a full line
        // leaves an empty row.
        if (++col > 80) {
            col = 1;
            ++row;
        }
    };
    for (char byte : text) {
        const auto ch = static_cast<unsigned char>(byte);
        if (ch == '\r') continue;
        if (ch == '\n') {
            ++row;
            col = 1;
        } else if (ch == '\t') {
            // A tab makes at least one space and runs to the next stop: from column 1 it fills
            // eight cells and ends at 9, from column 8 only one. The wrap to column 1 is also a
            // stop.
            do put(' ');
            while ((col - 1) % 8 != 0);
        } else {
            put(ch);
        }
    }
    // This is where the next character would go, not the cell of the last one.
    out.endRow = row;
    out.endCol = col;
    return out;
}

std::vector<std::string> helpTopicFaults(int topic, std::string_view text) {
    std::vector<std::string> faults;
    for (char byte : text) {
        // Without the cast, bytes above 127 would be negative where char is signed and would pass
        // for control characters.
        const auto ch = static_cast<unsigned char>(byte);
        if (ch < 32 && ch != '\t' && ch != '\n' && ch != '\r') {
            faults.push_back("control character " + std::to_string(ch) + " in the text");
            break;
        }
    }
    for (const HelpGlyph& g : layoutHelpText(text).glyphs) {
        // Blanks, including those made from tabs, may lie anywhere.
        if (g.ch == ' ') continue;
        const std::string at = " at row " + std::to_string(g.row) + ", column " +
                               std::to_string(g.col);
        if (g.row > kHelpLastTextRow) {
            faults.push_back("text below row " + std::to_string(kHelpLastTextRow) + at);
            break;
        }
        if (g.col == 1 || g.col == 80) faults.push_back("text under the frame" + at);
        else if (underBar(g.row, g.col)) faults.push_back("text under the navigation bar" + at);
        else if (underExample(topic, g.row, g.col)) faults.push_back("text under a picture" + at);
    }
    return faults;
}

std::vector<int> topicStartsOf(std::string_view bytes) {
    std::vector<int> starts;
    if (bytes.size() < 3) return starts;
    // The first topic starts at byte 3, after two leading bytes, so a shorter file has no topics.
    starts.push_back(3);
    size_t from = 2;
    for (;;) {
        const size_t end = bytes.find(kTopicEnd, from);
        if (end == std::string_view::npos) break;
        // The backslash, a carriage return and a line feed, then the next.
        const size_t next = end + 3;
        // The end mark of the last topic has nothing after it and starts no new one. A mark at
        // offset 10 gives next 13, stored as start 14.
        if (next >= bytes.size()) break;
        starts.push_back(static_cast<int>(next + 1));
        from = next;
    }
    return starts;
}

std::vector<std::string> helpFileFaults(std::string_view bytes) {
    std::vector<std::string> faults;
    const std::vector<int> starts = topicStartsOf(bytes);
    if (starts.size() != kHelpTopicCount)
        faults.push_back("the file holds " + std::to_string(starts.size()) + " topics, not " +
                         std::to_string(kHelpTopicCount));
    for (size_t k = 0; k < starts.size() && k < kHelpTopicCount; ++k) {
        if (starts[k] != HelpTopicStarts[k])
            faults.push_back("topic " + std::to_string(k + 1) + " starts at " +
                             std::to_string(starts[k]) + ", HelpTopicStarts says " +
                             std::to_string(HelpTopicStarts[k]));
    }
    for (int k = 1; k <= kHelpTopicCount; ++k) {
        // The texts are read from the table's positions, as readHelpTopic does, not from the
        // starts found above, so a wrong table entry also shows in the topic's own faults.
        for (const std::string& f : helpTopicFaults(k, readTopicText(bytes, HelpTopicStarts[k - 1])))
            faults.push_back("topic " + std::to_string(k) + ": " + f);
    }
    return faults;
}

}  // namespace vorendal
