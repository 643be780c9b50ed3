// The file rules the game keeps: names found without regard to case,
// numbers read free-format, whole files written beside the target and
// renamed over it so a failed write never replaces a good file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorendal {

// The game's names are code page 437, as typed; on disk they are UTF-8.
// The UTF-8 spelling of a name.
std::string diskName(std::string_view name);
// The code page spelling of a name on disk; nothing when it is no UTF-8
// or holds a character the code page lacks.
std::optional<std::string> gameName(std::string_view diskName);

// Two names on disk alike but for letter case: a to z, and the accented
// letters code page 437 holds in both cases (Ç ü é ä å æ ö ñ). Bytes that
// are no UTF-8 match only themselves.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The path of NAME in the current directory, matched without regard to
// case; NAME itself when no file matches.
std::string resolveName(std::string_view name);

// Whether anything of NAME (matched without regard to case) is there.
bool fileExists(std::string_view name);

// Reads a whole file of at most maxBytes. Only a regular file is read,
// and opening it never waits (a pipe without a writer, a device): nothing
// for such a file, for a larger one, and when it cannot be opened or read.
std::optional<std::string> readWholeFile(std::string_view name, size_t maxBytes);

// Writes NAME.tmp, flushes it and renames it over NAME. False, with NAME
// untouched and no temporary left behind, when any step fails, and at once
// when NAME is there but is no regular file or has no write permission
// for its owner: a read-only file is never replaced, not even by root.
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
