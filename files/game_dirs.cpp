#include "files/game_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "files/dos_files.h"
#include "files/pictures.h"

namespace vorendal {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> dataPath;

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// NAME inside DIR, matched without regard to case; empty when none.
std::string findIn(const std::string& dir, std::string_view name) {
    std::error_code ec;
    const fs::path exact = fs::path(dir) / fs::path(name);
    if (fs::is_regular_file(exact, ec)) return exact.string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameNameIgnoringCase(it->path().filename().string(), name) && fs::is_regular_file(it->path(), ec))
            return it->path().string();
    }
    return {};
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
        const fs::path bin = fs::path(place.executable).parent_path();
        c.dataPath.push_back((bin.parent_path() / "share" / "vorendal").lexically_normal().string());
    }
    if (place.picturesHere) return c;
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
    p.picturesHere = fs::is_regular_file(resolveName(kPictureFile), ec);
    p.xdgDataHome = envOrEmpty("XDG_DATA_HOME");
    p.home = envOrEmpty("HOME");
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) p.executable = exe.string();
    return p;
}

bool enterGameDir(const GameDirChoice& choice, std::string& error) {
    setDataPath(choice.dataPath);
    if (choice.playDir.empty()) return true;
    std::error_code ec;
    // Nothing is made before the pictures are found: without them the
    // game only says so and ends.
    if (!fs::is_directory(choice.playDir, ec) && !onDataPath(kPictureFile)) return true;
    fs::create_directories(choice.playDir, ec);
    if (!ec) fs::current_path(choice.playDir, ec);
    if (ec) {
        error = choice.playDir + ": " + ec.message();
        return false;
    }
    return true;
}

void setDataPath(std::vector<std::string> dirs) { dataPath = std::move(dirs); }

std::string resolveDataFile(std::string_view name) {
    std::string here = resolveName(name);
    std::error_code ec;
    if (fs::exists(here, ec)) return here;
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
