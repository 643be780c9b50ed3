// The browser page's keys: what the game reads for each key event, and
// which keys the browser keeps for itself; the game's text as the page
// gives it to a screen reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/web_keys.h"

namespace platform {
namespace {

using namespace std::string_literals;

constexpr WebModifiers kNone{};
constexpr WebModifiers kCtrl{true, false, false, false};
constexpr WebModifiers kAlt{false, true, false, false};
constexpr WebModifiers kShift{false, false, true, false};
constexpr WebModifiers kCtrlShift{true, false, true, false};
constexpr WebModifiers kAltGr{true, true, false, true};
constexpr WebModifiers kMeta{false, false, false, false, true};
constexpr WebModifiers kMetaShift{false, false, true, false, true};

struct Case {
    const char* name;
    WebModifiers mods;
    std::string key;  // what the game reads; "" for nothing
    bool handled;
};

TEST(WebKeys, EveryKeyTheGameReads) {
    const Case cases[] = {
        // The arrows: character 0 and the scan code, never a letter.
        {"ArrowUp", kNone, "\0H"s, true},
        {"ArrowDown", kNone, "\0P"s, true},
        {"ArrowLeft", kNone, "\0K"s, true},
        {"ArrowRight", kNone, "\0M"s, true},
        {"Home", kNone, "\0G"s, true},
        {"End", kNone, "\0O"s, true},
        {"PageUp", kNone, "\0I"s, true},
        {"PageDown", kNone, "\0Q"s, true},
        {"Delete", kNone, "\0S"s, true},
        {"F1", kNone, "\0;"s, true},
        {"F10", kNone, "\0D"s, true},
        // The game gets reload and the developer tools too, the browser keeps them.
        {"F5", kNone, "\0?"s, false},
        {"F12", kNone, "\0\x86"s, false},
        {"Enter", kNone, "\r", true},
        {"Escape", kNone, "\x1b", true},
        {"Backspace", kNone, "\b", true},
        {"Tab", kNone, "\t", false},
        {"Tab", kShift, "\0\x0f"s, false},
        // Ctrl+C is character 3, either case; the browser keeps the
        // shortcuts the game has no use for: paste, find, print, tabs...
        {"c", kCtrl, "\x03", true},
        {"C", kCtrl, "\x03", true},
        {"C", kCtrlShift, "", false},
        {"v", kCtrl, "", false},
        {"V", kCtrl, "", false},
        {"f", kCtrl, "", false},
        {"p", kCtrl, "", false},
        {"t", kCtrl, "", false},
        {"w", kCtrl, "", false},
        {"r", kCtrl, "", false},
        {"z", kCtrl, "", false},
        {"a", kCtrl, "", false},
        {"i", kCtrlShift, "", false},
        {"1", kCtrl, "", false},
        // So does Cmd, every one of them.
        {"v", kMeta, "", false},
        {"c", kMeta, "", false},
        {"q", kMeta, "", false},
        {"z", kMetaShift, "", false},
        {"Enter", kMeta, "", false},
        // Text: printable ASCII and the Latin-1 letters code page 437 has.
        {"a", kNone, "a", true},
        {"A", kShift, "A", true},
        {" ", kNone, " ", true},
        {"~", kNone, "~", true},
        {"\xc3\xa9", kNone, "\x82", true},  // e acute
        {"\xc3\x9f", kNone, "\xe1", true},  // sharp s
        {"@", kAltGr, "@", true},           // AltGr, reported with Ctrl and Alt
        {"\xe2\x82\xac", kNone, "", false}, // the euro sign: not in the font
        {"\xc3\x83", kNone, "", false},     // A tilde: not in the code page
        {"x", kAlt, "", false},             // Alt+letter is no text
        // Modifiers alone, dead keys and broken names give nothing.
        {"Shift", kShift, "", false},
        {"Control", kCtrl, "", false},
        {"Dead", kNone, "", false},
        {"Unidentified", kNone, "", false},
        {"", kNone, "", false},
        {"\xc3", kNone, "", false},
        {"ab", kNone, "", false},
    };
    for (const Case& c : cases) {
        const WebKey k = translateWebKey(c.name, c.mods);
        EXPECT_EQ(k.key, c.key) << c.name;
        EXPECT_EQ(k.handled, c.handled) << c.name;
        EXPECT_FALSE(k.fullScreen) << c.name;
    }
}

TEST(WebKeys, WhileANameIsTyped) {
    struct TextCase {
        const char* name;
        WebModifiers mods;
        std::string key;
        bool handled;
    };
    const TextCase cases[] = {
        // Tab does nothing: no character, and the focus stays.
        {"Tab", kNone, "", true},
        {"Tab", kShift, "", true},
        // Paste is the browser's; Ctrl+C is still Enter.
        {"v", kCtrl, "", false},
        {"v", kMeta, "", false},
        {"c", kCtrl, "\x03", true},
        {"a", kNone, "a", true},
        {"Enter", kNone, "\r", true},
        {"Backspace", kNone, "\b", true},
    };
    for (const TextCase& c : cases) {
        const WebKey k = translateWebKey(c.name, c.mods, true);
        EXPECT_EQ(k.key, c.key) << c.name;
        EXPECT_EQ(k.handled, c.handled) << c.name;
    }
}

TEST(WebKeys, AltEnterSwitchesTheFullScreen) {
    const WebKey k = translateWebKey("Enter", kAlt);
    EXPECT_TRUE(k.fullScreen);
    EXPECT_TRUE(k.handled);
    EXPECT_EQ(k.key, "");
    // With AltGr it is an ordinary Enter.
    EXPECT_EQ(translateWebKey("Enter", kAltGr).key, "\r");
    EXPECT_FALSE(translateWebKey("Enter", kAltGr).fullScreen);
}

TEST(WebKeys, TheGamesTextReadsAsItIsDrawn) {
    // Every letter typed comes back as itself.
    for (uint32_t cp = 0xA0; cp <= 0xFF; ++cp) {
        if (const unsigned char c = latin1To437(cp)) {
            EXPECT_EQ(codePointOf437(c), cp) << std::hex << cp;
        }
    }
    for (int c = 0; c < 0x80; ++c) EXPECT_EQ(codePointOf437(static_cast<unsigned char>(c)), static_cast<uint32_t>(c));
    const WebKey e = translateWebKey("\xc3\xab", kNone, true);  // e diaeresis, typed
    EXPECT_EQ(utf8Of437("Zo" + e.key), "Zo\xc3\xab");
    // Beyond Latin-1: the font's pictures, the box lines and the Greek.
    EXPECT_EQ(utf8Of437("\x9e \xc4\xe0"), "\xe2\x82\xa7 \xe2\x94\x80\xce\xb1");
    EXPECT_EQ(utf8Of437("Tile 2, Move 0"), "Tile 2, Move 0");
}

}  // namespace
}  // namespace platform
