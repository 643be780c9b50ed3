#include "files/file_rules.h"

#include <cstdint>

#include "files/file_system.h"

namespace vorendal {

namespace {

// What the platform does with a file once written whole (the page keeps
// it in its storage): one platform, set once at start.
FileWrittenHook fileWrittenHook = nullptr;

// Code page 437 from 0x80 on, as Unicode.
constexpr uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page character of a code point; false when it has none.
bool toCodePage(uint32_t cp, char& c) {
    if (cp < 0x80) {
        c = static_cast<char>(cp);
        return true;
    }
    for (unsigned i = 0; i < 128; ++i) {
        if (kUpperHalf[i] == cp) {
            c = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// The code point that starts at `at` and the bytes it takes; -1 (and one
// byte) where the text is no UTF-8: a stray byte, one cut short, a form
// longer than needed.
int32_t nextCodePoint(std::string_view s, size_t& at) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    int len = 0;
    uint32_t cp = 0, least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, least = 0x10000;
    }
    if (len == 0 || at + len > s.size()) {
        ++at;
        return -1;
    }
    for (int i = 1; i < len; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) {
            ++at;
            return -1;
        }
        cp = (cp << 6) | (b(at + i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return -1;
    }
    at += len;
    return static_cast<int32_t>(cp);
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The letters that have a capital in code page 437, as their capitals.
uint32_t foldCase(uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    switch (cp) {
        case 0xE7: case 0xFC: case 0xE9: case 0xE4:  // ç ü é ä
        case 0xE5: case 0xE6: case 0xF6: case 0xF1:  // å æ ö ñ
            return cp - 0x20;
        default:
            return cp;
    }
}

}  // namespace

std::string diskName(std::string_view name) {
    std::string out;
    out.reserve(name.size() * 2);
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        appendUtf8(out, u < 0x80 ? u : kUpperHalf[u - 0x80]);
    }
    return out;
}

std::optional<std::string> gameName(std::string_view disk) {
    std::string out;
    for (size_t at = 0; at < disk.size();) {
        const int32_t cp = nextCodePoint(disk, at);
        char c = 0;
        if (cp < 0 || !toCodePage(static_cast<uint32_t>(cp), c)) return std::nullopt;
        out += c;
    }
    return out;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const size_t i0 = i, j0 = j;
        const int32_t x = nextCodePoint(a, i);
        const int32_t y = nextCodePoint(b, j);
        if (x < 0 || y < 0) {
            if (a[i0] != b[j0] || x != y) return false;
        } else if (foldCase(static_cast<uint32_t>(x)) != foldCase(static_cast<uint32_t>(y))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

void setFileWrittenHook(FileWrittenHook hook) { fileWrittenHook = hook; }

std::string resolveName(std::string_view name) {
    // The spelling of the directory's own: where the system itself is blind
    // to case (Windows), the name as typed would open the file too.
    if (!namesIgnoreCase() && lookAt(std::string(name)).exists) return std::string(name);
    std::string other;
    for (const std::string& entry : namesIn(".")) {
        if (entry == name) return entry;
        if (other.empty() && sameNameIgnoringCase(entry, name)) other = entry;
    }
    return other.empty() ? std::string(name) : other;
}

bool fileExists(std::string_view name) { return lookAt(resolveName(name)).exists; }

std::optional<std::string> readWholeFile(std::string_view name, size_t maxBytes) {
    return readRegularFile(resolveName(name), maxBytes);
}

bool writeFileSafely(std::string_view name, std::string_view content) {
    const std::string target = resolveName(name);
    const DiskEntry there = lookAt(target);
    if (there.exists && (!there.regular || !there.ownerWritable)) return false;
    bool ok = replaceFile(target, target + ".tmp", content);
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
    if (!lastOnLine) {
        while (s.size() % 14 != 0) s += ' ';
    }
    return s;
}

}  // namespace vorendal
