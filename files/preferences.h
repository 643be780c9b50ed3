// The settings that outlive a run: the four that VORENDAL.PRF keeps, and
// whether new games are dealt solvable, which VORENDAL.OPT keeps beside it
// (so that VORENDAL.PRF stays as every build reads it).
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
    bool solvableDeals = true;  // a new game on a built-in board is known solvable
    friend bool operator==(const Preferences&, const Preferences&) = default;
};

constexpr Preferences defaultPreferences{6, 0, 1, 3, true};
constexpr const char* kPreferencesFile = "VORENDAL.PRF";
constexpr const char* kOptionsFile = "VORENDAL.OPT";
// The file the game writes is 47 bytes; one written by hand gets room.
constexpr size_t kLargestPreferencesFile = 4096;

// The settings the file's text holds: the defaults when it does not begin
// with four numbers in 16 bits. A value outside its valid set takes its
// default; a level other than 1 with fewer than 6 colours becomes 1.
Preferences parsePreferences(std::string_view text);

// Reads VORENDAL.PRF as parsePreferences does; the defaults when it is
// missing or unreadable, no regular file or larger than 4 KB. Then
// VORENDAL.OPT: solvable deals unless it says "SolvableDeals=0"; without
// the file, as `solvableWithoutFile` says.
Preferences loadPreferences(bool solvableWithoutFile = true);

// The file's one line.
std::string preferencesLine(const Preferences& p);
// VORENDAL.OPT's text, and whether a text asks for solvable deals (any
// text that does not say no does).
std::string optionsText(const Preferences& p);
bool parseSolvableDeals(std::string_view text);

// Writes VORENDAL.PRF, then VORENDAL.OPT, each whole; false when either
// failed (VORENDAL.OPT is not written once VORENDAL.PRF failed), the file
// that failed on disk then as it was before.
bool writePreferences(const Preferences& p);

}  // namespace vorendal
