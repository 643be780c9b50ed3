// What the file rules need of the system, one file per kind of system:
// file_system_posix.cpp, file_system_windows.cpp. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorendal {

// A UTF-8 path as the library's path, and back.
std::filesystem::path diskPath(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);

// What stands at a path, links followed.
struct DiskEntry {
    bool exists = false;
    bool regular = false;        // a plain file on a disk
    bool ownerWritable = false;  // the owner may write it (no read-only mark)
};
DiskEntry lookAt(const std::string& path);

// Whether the system takes a name in any case for the file (Windows).
bool namesIgnoreCase();

// The names in a directory; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& dir);

// The whole of a regular file of at most maxBytes, opened without waiting;
// nothing for anything else.
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes);

// Writes `temp` (never through a link, never waiting), flushes it to the
// disk and moves it over `target` in one step. False, with the temporary
// file gone, when any step fails.
bool replaceFile(const std::string& target, const std::string& temp, std::string_view content);

// Absolute path of the running program; empty when unknown.
std::string programPath();

// The program's arguments, in UTF-8.
std::vector<std::string> programArguments(int argc, char** argv);

// The per-user folder of the system's own for programs' data (%APPDATA%);
// empty where the desktop's base directories are used instead.
std::string applicationDataDir();

// Where the game plays and keeps its files, as --help says it.
const char* playPlaceHelp();

}  // namespace vorendal
