// Makes VORENDAL.HLP from its readable source and checks it.
//
// usage: makehelp SOURCE OUTPUT
//        makehelp --show SOURCE   (prints every topic's screen, pictures as #)
//
// The source is plain ASCII with line feeds. Lines starting with "#"
// before the first topic are notes for whoever edits it. Each topic
// starts with a line "== Title", the titles in the order of the help
// index; the lines after it, up to the next title, are its text. The
// viewer starts a topic's first line at column 2; every later line that
// is not empty gets one space in front, so all of them stand clear of
// the frame. Blank lines at the end of a topic are dropped.
//
// The file written starts with two bytes the viewer never reads, then
// every topic as its lines ended by CR LF, a backslash and CR LF. The
// build stops, writing nothing, when a topic does not fit its screen or
// the start positions of the game's HelpTopicStarts do not match.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_rules.h"
#include "files/help_file.h"

namespace {

using vorendal::HelpTopicStarts;
using vorendal::kHelpTopicCount;

const char* const kTitles[kHelpTopicCount] = {
    "Introduction", "Jumping", "Landing",     "Main Menu",        "Preference",
    "Editor",       "Editor Menu", "Tips", "Copyright Notice",
};

struct Topic {
    std::string title;
    std::vector<std::string> lines;
};

bool fail(const std::string& why) {
    std::fprintf(stderr, "makehelp: %s\n", why.c_str());
    return false;
}

bool parse(const std::string& source, std::vector<Topic>& topics) {
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char c : line) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 127 || (b < 32 && b != '\t')) return fail(where + "only ASCII text and tabs");
            if (c == vorendal::kTopicEnd) return fail(where + "a backslash would end the topic");
        }
        if (line.rfind("== ", 0) == 0) {
            topics.push_back({line.substr(3), {}});
            continue;
        }
        if (topics.empty()) {
            if (line.empty() || line[0] == '#') continue;
            return fail(where + "text before the first topic");
        }
        topics.back().lines.push_back(line);
    }
    if (static_cast<int>(topics.size()) != kHelpTopicCount)
        return fail("the source holds " + std::to_string(topics.size()) + " topics, not 9");
    for (int k = 0; k < kHelpTopicCount; ++k) {
        if (topics[k].title != kTitles[k])
            return fail("topic " + std::to_string(k + 1) + " is \"" + topics[k].title +
                        "\", the index says \"" + kTitles[k] + "\"");
        auto& lines = topics[k].lines;
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
    }
    return true;
}

std::string build(const std::vector<Topic>& topics) {
    std::string out = "\r\n";
    for (const Topic& t : topics) {
        for (size_t i = 0; i < t.lines.size(); ++i) {
            if (i > 0 && !t.lines[i].empty()) out += ' ';
            out += t.lines[i];
            out += "\r\n";
        }
        out += vorendal::kTopicEnd;
        out += "\r\n";
    }
    return out;
}

// Every topic's screen as text, rows 1 to 29, example pictures as "#";
// the topics where the file puts them, whatever HelpTopicStarts says.
void show(const std::string& bytes) {
    const std::vector<int> starts = vorendal::topicStartsOf(bytes);
    for (int k = 1; k <= kHelpTopicCount && k <= static_cast<int>(starts.size()); ++k) {
        std::vector<std::string> screen(30, std::string(80, ' '));
        const std::string text = vorendal::readTopicText(bytes, starts[k - 1]);
        for (const auto& g : vorendal::layoutHelpText(text).glyphs)
            if (g.row <= 30) screen[g.row - 1][g.col - 1] = static_cast<char>(g.ch);
        for (const auto& e : vorendal::kHelpExamples) {
            if (e.topic != k) continue;
            for (int y = e.y; y < e.y + 32; ++y)
                for (int i = 0; i < 3; ++i)
                    for (int x : {vorendal::kExampleBeforeX[i], vorendal::kExampleAfterX[i]})
                        for (int dx = 0; dx < 32; ++dx) screen[y / 16][(x + dx) / 8] = '#';
            screen[e.arrowRow - 1].replace(vorendal::kExampleArrowCol - 1, 2, "->");
        }
        std::printf("---- topic %d %s\n", k, kTitles[k - 1]);
        for (int r = 1; r <= 29; ++r) std::printf("%2d|%s|\n", r, screen[r - 1].c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool showing = argc == 3 && std::string(argv[1]) == "--show";
    if (argc != 3) {
        std::fprintf(stderr, "usage: makehelp SOURCE OUTPUT | makehelp --show SOURCE\n");
        return 2;
    }
    std::ifstream in(argv[showing ? 2 : 1], std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    if (!in) return fail(std::string("cannot read ") + argv[1]), 1;

    std::vector<Topic> topics;
    if (!parse(source.str(), topics)) return 1;
    const std::string bytes = build(topics);
    if (showing) show(bytes);

    const std::vector<std::string> faults = vorendal::helpFileFaults(bytes);
    if (!faults.empty()) {
        for (const std::string& f : faults) fail(f);
        const std::vector<int> starts = vorendal::topicStartsOf(bytes);
        std::string table;
        for (size_t k = 0; k < starts.size(); ++k)
            table += (k ? ", " : "") + std::to_string(starts[k]);
        std::fprintf(stderr, "makehelp: the file calls for HelpTopicStarts = {%s}\n",
                     table.c_str());
        return 1;
    }
    if (showing) return 0;
    if (!vorendal::writeFileSafely(argv[2], bytes)) return fail(std::string("cannot write ") + argv[2]), 1;
    return 0;
}
