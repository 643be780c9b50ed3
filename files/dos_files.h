// The file rules the game keeps: names found without regard to case,
// numbers read free-format, whole files written beside the target and
// renamed over it so a failed write never replaces a good file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorendal {

// Two file names alike but for the case of the letters a to z.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The path of NAME in the current directory, matched without regard to
// case; NAME itself when no file matches.
std::string resolveName(std::string_view name);

// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(std::string_view name);

// Writes NAME.tmp, flushes it and renames it over NAME. False, with NAME
// untouched and no temporary left behind, when any step fails.
bool writeFileSafely(std::string_view name, std::string_view content);

// Runs after each file written and renamed into place, with the name it
// was written under, where files need one more step to last (the
// browser's storage); false from it makes the write fail. None by default.
using FileWrittenHook = bool (*)(const std::string& path);
void setFileWrittenHook(FileWrittenHook hook);

// Free-format numbers: before each number spaces, tabs, carriage returns
// and line feeds are skipped; a number ends at a space, a tab, a comma, a
// carriage return, a line feed or the end of the text, and blanks after
// it may be followed by its comma. A DOS end-of-file byte (26) ends the
// text.
struct NumberReader {
    std::string_view text;
    size_t pos = 0;
};
// False when the text has ended or the next field is not a whole number
// within the given range.
bool readNumber(NumberReader& r, long& value, long low = -32768, long high = 32767);

// A number in a 14-character zone: sign position, digits, a space, then
// spaces up to the zone's end unless it is the line's last value.
std::string zoneNumber(long value, bool lastOnLine);

}  // namespace vorendal
