/*
 * Turns the four settings into one line of text and back, and loads and saves them in that form.
 * Text without four readable numbers gives all the defaults, while a single value out of range
 * loses only itself.
 */
#include "files/preferences.h"

#include "files/dos_files.h"

namespace vorendal {

Preferences parsePreferences(std::string_view text) {
    NumberReader r{text};
    long v[4];
    for (long& x : v) {
        if (!readNumber(r, x)) return defaultPreferences;
    }
    Preferences p{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                  static_cast<int>(v[3])};
    const Preferences d = defaultPreferences;
    if (p.colourCount != 1 && p.colourCount != 3 && p.colourCount != 6 && p.colourCount != 7)
        p.colourCount = d.colourCount;
    if (p.askSaveChange != 0 && p.askSaveChange != 1) p.askSaveChange = d.askSaveChange;
    if (p.undoEnabled != 0 && p.undoEnabled != 1) p.undoEnabled = d.undoEnabled;
    if (p.level < 1 || p.level > 5) p.level = d.level;
    // Works on the corrected values: count 3 with level 4 gives level 1, but count 5 has already
    // become 6 and keeps level 4.
    if (p.colourCount < 6 && p.level != 1) p.level = 1;
    return p;
}

Preferences loadPreferences() {
    const auto text = readWholeFile(kPreferencesFile, kLargestPreferencesFile);
    if (!text) return defaultPreferences;
    return parsePreferences(*text);
}

std::string preferencesLine(const Preferences& p) {
    // The order must stay that of v[0] to v[3] in parsePreferences, which tells the numbers apart
    // by position alone.
    return zoneNumber(p.colourCount, false) + zoneNumber(p.askSaveChange, false) +
           zoneNumber(p.undoEnabled, false) + zoneNumber(p.level, true) + "\r\n";
}

bool writePreferences(const Preferences& p) {
    return writeFileSafely(kPreferencesFile, preferencesLine(p));
}

}  // namespace vorendal
