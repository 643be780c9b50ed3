/*
 * Keeps one Preferences value in two small text files. Loading parses four numbers from the first,
 * repairs each value on its own and then takes solvableDeals from the second, so a damaged file
 * still yields usable settings. Saving formats both texts and writes them in turn.
 */
#include "files/preferences.h"

#include "files/file_rules.h"

namespace vorendal {

Preferences parsePreferences(std::string_view text) {
    NumberReader r{text};
    long v[4];
    for (long& x : v) {
        if (!readNumber(r, x)) return defaultPreferences;
    }
    Preferences p{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                  static_cast<int>(v[3]), true};
    const Preferences d = defaultPreferences;
    if (p.colourCount != 1 && p.colourCount != 3 && p.colourCount != 6 && p.colourCount != 7)
        p.colourCount = d.colourCount;
    if (p.askSaveChange != 0 && p.askSaveChange != 1) p.askSaveChange = d.askSaveChange;
    if (p.undoEnabled != 0 && p.undoEnabled != 1) p.undoEnabled = d.undoEnabled;
    if (p.level < 1 || p.level > 5) p.level = d.level;
    // Runs after the checks above and so sees repaired values: 3 colours with level 4 give level
    // 1, while an invalid count of 2 has already become 6 and keeps level 4.
    if (p.colourCount < 6 && p.level != 1) p.level = 1;
    return p;
}

Preferences loadPreferences(bool solvableWithoutFile) {
    const auto text = readWholeFile(kPreferencesFile, kLargestPreferencesFile);
    Preferences p = text ? parsePreferences(*text) : defaultPreferences;
    const auto options = readWholeFile(kOptionsFile, kLargestPreferencesFile);
    // parsePreferences leaves solvableDeals true whatever it reads, so the stored choice has to be
    // set here.
    p.solvableDeals = options ? parseSolvableDeals(*options) : solvableWithoutFile;
    return p;
}

std::string optionsText(const Preferences& p) {
    return std::string("SolvableDeals=") + (p.solvableDeals ? "1" : "0") + "\r\n";
}

bool parseSolvableDeals(std::string_view text) {
    constexpr std::string_view no = "SolvableDeals=0";
    return text.substr(0, no.size()) != no;
}

std::string preferencesLine(const Preferences& p) {
    return zoneNumber(p.colourCount, false) + zoneNumber(p.askSaveChange, false) +
           zoneNumber(p.undoEnabled, false) + zoneNumber(p.level, true) + "\r\n";
}

bool writePreferences(const Preferences& p) {
    return writeFileSafely(kPreferencesFile, preferencesLine(p)) && writeFileSafely(kOptionsFile, optionsText(p));
}

}  // namespace vorendal
