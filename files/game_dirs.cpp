#include "files/game_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "files/file_rules.h"
#include "files/file_system.h"
#include "files/pictures.h"

namespace vorendal {

namespace fs = std::filesystem;

namespace {

// Where the data files are looked for, set once at start from where the
// program lies: a fact of the run, like the directory it plays in.
std::vector<std::string> dataPath;

// Absolute on any system: /x, \\server\x, C:\x or C:/x.
bool isAbsolute(const std::string& p) {
    if (!p.empty() && (p[0] == '/' || p[0] == '\\')) return true;
    return p.size() > 2 && p[1] == ':' && (p[2] == '/' || p[2] == '\\') &&
           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// NAME inside DIR, matched without regard to case; empty when none.
std::string findIn(const std::string& dir, std::string_view name) {
    // The exact name first, then any other case, as the directory spells it.
    std::error_code ec;
    std::string found;
    for (const std::string& entry : namesIn(dir)) {
        const fs::path p = diskPath(dir) / diskPath(entry);
        if (!sameNameIgnoringCase(entry, name) || !fs::is_regular_file(p, ec)) continue;
        if (entry == name) return utf8Path(p);
        if (found.empty()) found = utf8Path(p);
    }
    return found;
}

bool onDataPath(std::string_view name) {
    for (const std::string& dir : dataPath)
        if (!findIn(dir, name).empty()) return true;
    return false;
}

}  // namespace

GameDirChoice chooseGameDir(const StartPlace& place) {
    GameDirChoice c;
    if (isAbsolute(place.executable)) {
        const fs::path bin = diskPath(place.executable).parent_path();
        c.dataPath.push_back(utf8Path((bin.parent_path() / "share" / "vorendal").lexically_normal()));
        if (place.picturesBesideProgram && !place.picturesHere) {
            c.playDir = utf8Path(bin.lexically_normal());
            return c;
        }
    }
    if (place.picturesHere) return c;
    if (isAbsolute(place.appData)) {
        c.playDir = utf8Path((diskPath(place.appData) / "Vorendal").lexically_normal());
        return c;
    }
    // Relative values of either variable are ignored, as the desktop's
    // base directory rules say.
    if (isAbsolute(place.xdgDataHome))
        c.playDir = (fs::path(place.xdgDataHome) / "vorendal").lexically_normal().string();
    else if (isAbsolute(place.home))
        c.playDir = (fs::path(place.home) / ".local" / "share" / "vorendal").lexically_normal().string();
    return c;
}

StartPlace currentStartPlace() {
    StartPlace p;
    std::error_code ec;
    p.picturesHere = fs::is_regular_file(diskPath(resolveName(kPictureFile)), ec);
    p.xdgDataHome = envOrEmpty("XDG_DATA_HOME");
    p.home = envOrEmpty("HOME");
    p.executable = programPath();
    p.appData = applicationDataDir();
    // Where programs keep their data in a folder of the system's (Windows),
    // a program's folder that holds the pictures is a game unpacked there.
    if (!p.appData.empty() && isAbsolute(p.executable))
        p.picturesBesideProgram = !findIn(utf8Path(diskPath(p.executable).parent_path()), kPictureFile).empty();
    return p;
}

bool enterGameDir(const GameDirChoice& choice, std::string& error) {
    setDataPath(choice.dataPath);
    if (choice.playDir.empty()) return true;
    std::error_code ec;
    // Nothing is made before the pictures are found: without them the
    // game only says so and ends.
    const fs::path play = diskPath(choice.playDir);
    if (!fs::is_directory(play, ec) && !onDataPath(kPictureFile)) return true;
    fs::create_directories(play, ec);
    if (!ec) fs::current_path(play, ec);
    if (ec) {
        error = choice.playDir + ": " + ec.message();
        return false;
    }
    return true;
}

void setDataPath(std::vector<std::string> dirs) { dataPath = std::move(dirs); }

std::string resolveDataFile(std::string_view name) {
    std::string here = resolveName(name);
    if (lookAt(here).exists) return here;
    // Only a bare name is looked for elsewhere.
    if (name.find('/') == std::string_view::npos) {
        for (const std::string& dir : dataPath) {
            std::string found = findIn(dir, name);
            if (!found.empty()) return found;
        }
    }
    return here;
}

}  // namespace vorendal
