// VORENDAL.HLP read from any bytes: each topic's text as the viewer reads
// it, where its glyphs land, and the checks the build makes of the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/help_file.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

namespace {

void checkLayout(std::string_view text) {
    const HelpLayout layout = layoutHelpText(text);
    int row = 2;
    for (const HelpGlyph& g : layout.glyphs) {
        FUZZ_CHECK(g.col >= 1 && g.col <= 80);
        FUZZ_CHECK(g.row >= row);
        row = g.row;
    }
    FUZZ_CHECK(layout.endRow >= row);
    FUZZ_CHECK(layout.endCol >= 1 && layout.endCol <= 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    HelpFile file{bytes, true};
    for (int k = 1; k <= kHelpTopicCount; ++k) {
        const std::string text = readHelpTopic(file, k);
        FUZZ_CHECK(text.find(kTopicEnd) == std::string::npos);
        const size_t start = static_cast<size_t>(HelpTopicStarts[k - 1]) - 1;
        FUZZ_CHECK(start + text.size() <= size || text.empty());
        if (!text.empty()) FUZZ_CHECK(bytes.compare(start, text.size(), text) == 0);
        // It ends at a backslash, at the end of the file, or at the longest a topic may be.
        if (start < size)
            FUZZ_CHECK(start + text.size() == size || bytes[start + text.size()] == kTopicEnd || text.size() == 65536);
        checkLayout(text);
        helpTopicFaults(k, text);
    }
    // Positions the viewer never asks for read nothing, or what is there.
    for (int start : {-1, 0, 1, static_cast<int>(size), static_cast<int>(size) + 1})
        FUZZ_CHECK(readTopicText(bytes, start).size() <= size);

    int last = 0;
    for (int s : topicStartsOf(bytes)) {
        FUZZ_CHECK(s > last && s <= static_cast<int>(size));
        last = s;
    }
    helpFileFaults(bytes);
    return 0;
}
