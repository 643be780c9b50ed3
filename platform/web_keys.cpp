#include "platform/web_keys.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/key_queue.h"

namespace platform {

namespace {

struct Named {
    std::string_view name;
    int scanCode;
};

// The keypad with Num Lock off names its keys as these too.
constexpr Named kExtended[] = {
    {"ArrowUp", kUp}, {"ArrowDown", kDown}, {"ArrowLeft", kLeft}, {"ArrowRight", kRight},
    {"Home", 71},    {"End", 79},       {"PageUp", 73},    {"PageDown", 81},
    {"Insert", 82},  {"Delete", 83},    {"F1", 59},        {"F2", 60},
    {"F3", 61},      {"F4", 62},        {"F5", 63},        {"F6", 64},
    {"F7", 65},      {"F8", 66},        {"F9", 67},        {"F10", kF10},
    {"F12", 134},
};

// The one code point of a name, or -1 when it has more or is broken.
int32_t singleCodePoint(std::string_view s) {
    if (s.empty()) return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    const int32_t cp = nextCodePoint(p, end);
    return p == end ? cp : -1;
}

}  // namespace

WebKey translateWebKey(std::string_view name, WebModifiers mods, bool textWanted) {
    // Cmd's shortcuts are the browser's, every one.
    if (mods.meta) return {};
    // AltGr is reported with Ctrl and Alt on some systems; it types text.
    const bool ctrl = mods.ctrl && !mods.altGraph;
    const bool alt = mods.alt && !mods.altGraph;

    if (name == "Enter") {
        if (alt) return {"", true, true};
        return {plainKey(kEnter), true};
    }
    if (name == "Escape") return {plainKey(kEscape), true};
    if (name == "Backspace") return {plainKey(kBackspace), true};
    // While a name is typed, Tab is a key the text entry ignores; elsewhere
    // it also moves the page's focus, as it does on any page.
    if (name == "Tab") {
        if (textWanted) return {"", true};
        return {mods.shift ? extendedKey(15) : plainKey(9), false};
    }
    for (const Named& n : kExtended)
        if (name == n.name) {
            // Reload and the developer tools stay the browser's.
            const bool keep = name == "F5" || name == "F12";
            return {extendedKey(n.scanCode), !keep};
        }

    const int32_t cp = singleCodePoint(name);
    if (cp < 0) return {};  // Shift, Dead, Unidentified and the like
    // Ctrl+C is the one the game reads: Enter, in every dialog.
    if (ctrl && !alt) {
        if ((cp == 'c' || cp == 'C') && !mods.shift) return {plainKey(kCtrlC), true};
        return {};
    }
    if (ctrl || alt) return {};  // Alt+letter is no text
    if (cp >= 32 && cp <= 126) return {plainKey(static_cast<char>(cp)), true};
    if (unsigned char c = latin1To437(static_cast<uint32_t>(cp))) return {plainKey(static_cast<char>(c)), true};
    return {};
}

}  // namespace platform
