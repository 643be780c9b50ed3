// The file system of Windows: names are UTF-16 there, UTF-8 in the game's
// code; every call goes through the wide-character functions.
#include "files/file_system.h"

#include <algorithm>
#include <system_error>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

namespace vorendal {

namespace fs = std::filesystem;

namespace {

// Converts in two calls: the first only measures, the second fills a string of that size. The
// length is passed in, so no terminator is counted in n. Empty text returns early because the
// system call rejects a length of zero.
std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Owns one open handle and closes it at the end of its scope, on early returns too. Do not copy
// it: both copies would close the same handle.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

// Opens for reading its attributes only: links followed, directories
// opened too, nothing waits.
HANDLE openToLook(const std::wstring& path) {
    // Backup semantics is what lets a directory be opened at all. Sharing everything keeps this
    // look from getting in the way of others who read, write or delete the file.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A plain file on a disk: no directory, no device (CON, NUL, COM1), no pipe.
bool isRegular(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    // info is filled only when the handle is a disk file, so callers use it only after a true
    // result.
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

fs::path diskPath(std::string_view utf8) { return fs::path(wide(utf8)); }

std::string utf8Path(const fs::path& path) { return narrow(path.native()); }

DiskEntry lookAt(const std::string& path) {
    const std::wstring w = wide(path);
    // This asks about the name itself, not what a link leads to, so a link whose target is gone
    // still counts as there; opening it then fails below.
    if (GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    Handle h{openToLook(w)};
    // There, but not to be opened (in use, no access): no file to take.
    if (!h.ok()) return {true, false, false};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = isRegular(h.h, info);
    return {true, regular, regular && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0};
}

// Makes resolveName search the directory even when the typed name would open, so it returns the
// spelling on disk.
bool namesIgnoreCase() { return true; }

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // An unreadable directory gives no names; an error partway ends the list with those found so
    // far.
    for (fs::directory_iterator it(diskPath(dir), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(narrow(it->path().filename().native()));
    return names;
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes) {
    const std::wstring w = wide(path);
    // Looked at before it is opened for reading, so that no device is.
    {
        Handle look{openToLook(w)};
        BY_HANDLE_FILE_INFORMATION info{};
        if (!look.ok() || !isRegular(look.h, info)) return std::nullopt;
    }
    Handle h{CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!h.ok()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    // Checked again on the handle that is read, since another file may have taken the name after
    // the first look.
    if (!isRegular(h.h, info)) return std::nullopt;
    // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. High 1
    // and low 0 give 4294967296.
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Tested before the reserve, so an oversized file costs no memory.
    if (size > maxBytes) return std::nullopt;
    std::string text;
    text.reserve(static_cast<size_t>(size));
    char chunk[16384];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h.h, chunk, sizeof chunk, &n, nullptr)) return std::nullopt;
        // At the end of the file ReadFile succeeds with zero bytes.
        if (n == 0) break;
        // A file that grew beyond its kind since it was looked at.
        if (text.size() + n > maxBytes) return std::nullopt;
        text.append(chunk, n);
    }
    return text;
}

bool replaceFile(const std::string& target, const std::string& temp, std::string_view content) {
    const std::wstring wt = wide(temp), wtarget = wide(target);
    // A temporary name taken by anything but a plain file (a link among
    // them) is left alone.
    const DWORD attrs = GetFileAttributesW(wt.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    bool ok = true;
    {
        Handle h{CreateFileW(wt.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
        if (!h.ok()) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        if (!isRegular(h.h, info)) return false;
        size_t done = 0;
        while (ok && done < content.size()) {
            DWORD n = 0;
            // A DWORD cannot hold every size_t, so each write asks for at most 1048576 bytes:
            // 2500000 bytes go as two full pieces and one of 402848.
            const DWORD want = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 20));
            if (!WriteFile(h.h, content.data() + done, want, &n, nullptr) || n == 0) ok = false;
            else done += n;
        }
        // Flushed before the move, so that the target's name never passes to content still waiting
        // in the system's cache.
        if (ok && !FlushFileBuffers(h.h)) ok = false;
        // Closed here rather than by the destructor because its result counts, and because the
        // file was opened without sharing and could not be moved while open.
        if (!CloseHandle(h.h)) ok = false;
        // Keeps the destructor from closing the handle a second time.
        h.h = INVALID_HANDLE_VALUE;
    }
    // The temporary name is the target's plus a suffix when called from writeFileSafely, so this
    // is a rename within one directory; write-through makes the call wait until the move is on the
    // disk.
    if (ok && !MoveFileExW(wt.c_str(), wtarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = false;
    if (!ok) DeleteFileW(wt.c_str());
    return ok;
}

std::string programPath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // A path that does not fit is cut and n equals the buffer's size, so only a smaller n
        // means the whole path. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (n < buf.size()) {
            buf.resize(n);
            return narrow(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

std::vector<std::string> programArguments(int argc, char** argv) {
    int n = 0;
    // argv comes in the system's code page, which may lack characters of a file name, so the
    // UTF-16 command line is split afresh. argv serves only when that fails.
    wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!w) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(narrow(w[i]));
    // The array and its strings are one block, freed once after the strings have been copied.
    LocalFree(w);
    return out;
}

std::string applicationDataDir() {
    const wchar_t* v = _wgetenv(L"APPDATA");
    // An unset variable gives null, which must not reach narrow.
    return v ? narrow(v) : std::string();
}

// Print this as plain text, not as a printf format: the percent signs would be read as
// conversions.
const char* playPlaceHelp() {
    return "The game plays in the folder it is started in when that holds\n"
           "VORENDAL.PIC, else in its own folder when that holds one, keeping\n"
           "saved games, boards, preferences and high scores there. Otherwise it\n"
           "plays in %APPDATA%\\Vorendal when that folder holds its own\n"
           "VORENDAL.PIC; without one it ends with \"Can't find VORENDAL.PIC file.\"\n";
}

}  // namespace vorendal
