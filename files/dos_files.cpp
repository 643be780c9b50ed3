/*
 * Finds, reads and replaces whole files, and converts the numbers in their text. Reading and
 * writing both pass the name through resolveName, so the case it is typed in does not matter. The
 * hook is one pointer for the whole program, called last in writeFileSafely; set it before the
 * first write that needs it. readNumber is called repeatedly on one NumberReader, whose pos
 * carries the place from call to call.
 */
#include "files/dos_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vorendal {

namespace fs = std::filesystem;

namespace {

FileWrittenHook fileWrittenHook = nullptr;

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

void setFileWrittenHook(FileWrittenHook hook) { fileWrittenHook = hook; }

std::string resolveName(std::string_view name) {
    std::error_code ec;
    // The name as typed wins over one that differs in case, so where Board and BOARD both exist,
    // each can be reached.
    if (fs::exists(fs::path(name), ec)) return std::string(name);
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameNameIgnoringCase(entry, name)) return entry;
    }
    return std::string(name);
}

std::optional<std::string> readWholeFile(std::string_view name) {
    std::ifstream in(resolveName(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file gives an empty string, not nothing: copying no characters marks only s as
    // failed, and it is in that is tested.
    if (in.bad()) return std::nullopt;
    return s.str();
}

bool writeFileSafely(std::string_view name, std::string_view content) {
    const std::string target = resolveName(name);
    const std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < content.size()) {
        // A write may take only part of the content, so the loop goes on from done; a call
        // interrupted by a signal is tried again.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) std::remove(temp.c_str());
    if (ok && fileWrittenHook) ok = fileWrittenHook(target);
    return ok;
}

namespace {

constexpr char kEndOfFile = 26;  // DOS editors end a text file with it

bool blank(char c) { return c == ' ' || c == '\t'; }
bool lineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool readNumber(NumberReader& r, long& value, long low, long high) {
    const std::string_view t = r.text;
    while (r.pos < t.size() && (blank(t[r.pos]) || lineBreak(t[r.pos]))) ++r.pos;
    if (r.pos < t.size() && t[r.pos] == kEndOfFile) r.pos = t.size();
    if (r.pos >= t.size()) return false;
    size_t end = r.pos;
    while (end < t.size() && !blank(t[end]) && !lineBreak(t[end]) && t[end] != ',' &&
           t[end] != kEndOfFile)
        ++end;
    std::string_view field = t.substr(r.pos, end - r.pos);
    // The character that ends the number goes with it; after blanks, so
    // does a comma that follows them ("7 ,8").
    if (end < t.size() && blank(t[end])) {
        while (end < t.size() && blank(t[end])) ++end;
        if (end < t.size() && t[end] == ',') ++end;
        r.pos = end;
    } else if (end < t.size() && t[end] == kEndOfFile) {
        r.pos = t.size();
    } else {
        // pos moves on before the field is checked, so a bad field is skipped: for "x,5" the first
        // call returns false and the next gives 5.
        r.pos = end < t.size() ? end + 1 : end;
    }
    bool negative = false;
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }
    if (field.empty()) return false;
    long v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Keeps v from overflowing: it is at most 1000000 before another digit, so at most
        // 10000009 after it.
        if (v > 1000000) return false;
    }
    if (negative) v = -v;
    if (v < low || v > high) return false;
    value = v;
    return true;
}

std::string zoneNumber(long value, bool lastOnLine) {
    std::string s = value < 0 ? "-" : " ";
    s += std::to_string(value < 0 ? -value : value);
    s += ' ';
    // 42 takes four characters with its sign position and space, then ten spaces more.
    if (!lastOnLine) {
        while (s.size() % 14 != 0) s += ' ';
    }
    return s;
}

}  // namespace vorendal
