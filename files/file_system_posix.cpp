// The file system of Linux and other POSIX systems: names are bytes.
#include "files/file_system.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorendal {

namespace fs = std::filesystem;

// Names are plain bytes here, so this and utf8Path pass them through unconverted, even bytes that
// are no valid UTF-8.
fs::path diskPath(std::string_view utf8) { return fs::path(utf8); }

std::string utf8Path(const fs::path& path) { return path.string(); }

DiskEntry lookAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // The owner's mode bit is tested, not what this process may do: 0444 gives false even for
    // root, 0644 gives true.
    return {true, S_ISREG(st.st_mode), (st.st_mode & S_IWUSR) != 0};
}

bool namesIgnoreCase() { return false; }

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable directory from throwing; an error midway
    // ends the loop and keeps the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes) {
    // Looked at before it is opened, so that no device is ever opened;
    // and again once open, in case it changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // O_NONBLOCK matters when a pipe has taken the name since the look above: opening it would
    // otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    // Compared in the widest unsigned type, so a huge size is refused before the cast to size_t
    // below could cut it short.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) <= maxBytes) {
        std::string text;
        text.reserve(static_cast<size_t>(st.st_size));
        char chunk[16384];
        bool ok = true;
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Zero is the end of the file; a negative count is an error, and then everything
                // read so far is dropped.
                ok = n == 0;
                break;
            }
            // A file that grew beyond its kind since it was looked at.
            if (text.size() + static_cast<size_t>(n) > maxBytes) {
                ok = false;
                break;
            }
            text.append(chunk, static_cast<size_t>(n));
        }
        if (ok) bytes = std::move(text);
    }
    ::close(fd);
    return bytes;
}

bool replaceFile(const std::string& target, const std::string& temp, std::string_view content) {
    // Never through a link, never waiting on a pipe.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    // What stood at the temporary name was no plain file, so it is closed and left in place; the
    // later failures delete the temporary file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < content.size()) {
        // One write may take only part of the content, so `done` moves on by what was taken and
        // the loop offers the rest.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an unfinished file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closed even after a failure, so the descriptor never leaks; a write error may also be
    // reported only here.
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

std::string programPath() {
    std::error_code ec;
    // Where the system has no such link the read fails, and the empty result makes chooseGameDir
    // skip the search path beside the program.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// Being empty, it sends chooseGameDir on to XDG_DATA_HOME and HOME.
std::string applicationDataDir() { return {}; }

const char* playPlaceHelp() {
    return "Started in a directory that holds VORENDAL.PIC, the game plays there.\n"
           "Otherwise it plays in $XDG_DATA_HOME/vorendal (~/.local/share/vorendal\n"
           "when XDG_DATA_HOME is not set), where it keeps saved games, boards,\n"
           "preferences and high scores.\n";
}

}  // namespace vorendal
