#include "files/start_file.h"

#include <filesystem>
#include <system_error>

#include "files/file_rules.h"
#include "files/file_system.h"
#include "files/game_file.h"

namespace vorendal {

namespace fs = std::filesystem;

namespace {

bool endsWithIgnoringCase(const std::string& name, const char* extension) {
    const std::string ext(extension);
    return name.size() > ext.size() && sameNameIgnoringCase(name.substr(name.size() - ext.size()), ext);
}

}  // namespace

std::string gameNameOrMarks(const std::string& disk) {
    std::string out;
    for (size_t at = 0; at < disk.size();) {
        // One character: its lead byte and the continuation bytes after it.
        size_t end = at + 1;
        while (end < disk.size() && (static_cast<unsigned char>(disk[end]) & 0xC0) == 0x80) ++end;
        const auto one = gameName(std::string_view(disk).substr(at, end - at));
        out += one ? *one : std::string("?");
        at = end;
    }
    return out;
}

StartFile startFileAt(const std::string& argument) {
    StartFile f;
    std::error_code ec;
    fs::path path = fs::absolute(diskPath(argument), ec);
    if (ec) path = diskPath(argument);
    f.path = utf8Path(path);
    std::string last = utf8Path(path.filename());
    // The folder's own spelling, as the game finds its own files: where the
    // system is blind to case (Windows) the name as given would open it too.
    if ((namesIgnoreCase() || !lookAt(f.path).exists) && !last.empty()) {
        std::string other;
        for (const std::string& entry : namesIn(utf8Path(path.parent_path()))) {
            if (entry == last) {
                other.clear();
                break;
            }
            if (other.empty() && sameNameIgnoringCase(entry, last)) other = entry;
        }
        if (!other.empty()) {
            last = other;
            f.path = utf8Path(path.parent_path() / diskPath(other));
        }
    }
    f.name = gameNameOrMarks(last);
    if (endsWithIgnoringCase(last, kGameExtension)) f.kind = StartFileKind::Game;
    else if (endsWithIgnoringCase(last, kBoardExtension)) f.kind = StartFileKind::Board;
    else f.kind = StartFileKind::Unknown;
    return f;
}

}  // namespace vorendal
