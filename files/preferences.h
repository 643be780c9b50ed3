// The four settings that outlive a run, and VORENDAL.PRF that keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorendal {

struct Preferences {
    int colourCount = 6;    // 1 "Single", 3 "2 Primary", 6 "Rainbow", 7 "Gray, too"
    int askSaveChange = 0;  // ask before unsaved work is discarded
    int undoEnabled = 1;    // the "Enable Undo/Redo" check box
    int level = 3;          // 1 "Easier" .. 5 "Harder"
    friend bool operator==(const Preferences&, const Preferences&) = default;
};

constexpr Preferences defaultPreferences{6, 0, 1, 3};
constexpr const char* kPreferencesFile = "VORENDAL.PRF";
// The file the game writes is 47 bytes; one written by hand gets room.
constexpr size_t kLargestPreferencesFile = 4096;

// The settings the file's text holds: the defaults when it does not begin
// with four numbers in 16 bits. A value outside its valid set takes its
// default; a level other than 1 with fewer than 6 colours becomes 1.
Preferences parsePreferences(std::string_view text);

// Reads VORENDAL.PRF as parsePreferences does; the defaults when it is
// missing or unreadable, no regular file or larger than 4 KB.
Preferences loadPreferences();

// The file's one line.
std::string preferencesLine(const Preferences& p);

// Writes VORENDAL.PRF whole; false when that failed, the file on disk then
// as it was before.
bool writePreferences(const Preferences& p);

}  // namespace vorendal
