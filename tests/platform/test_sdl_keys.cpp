// The window layer's keys: what the game reads for each key pressed,
// from SDL's key event and the text event that may follow it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_keys.h"

namespace platform {
namespace {

using namespace std::string_literals;

// One event: a key pressed, or text typed (text != nullptr).
struct Event {
    SDL_Keycode sym = SDLK_UNKNOWN;
    Uint16 mod = KMOD_NONE;
    // Left unknown unless a case gives it, as the keypad digits do; the other keys must be
    // recognised from sym alone.
    SDL_Scancode scan = SDL_SCANCODE_UNKNOWN;
    // UTF-8 bytes. When this is set the test loop ignores the other fields.
    const char* text = nullptr;
    bool repeat = false;
};

// The modifiers come before the scan code here, but translateKeyDown takes the scan code first.
Event down(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode scan = SDL_SCANCODE_UNKNOWN) {
    return {sym, mod, scan, nullptr, false};
}
// The key-down SDL repeats while a key stays pressed. Alt+Enter followed by this must still switch
// the full screen once, not twice.
Event held(SDL_Keycode sym, Uint16 mod) { return {sym, mod, SDL_SCANCODE_UNKNOWN, nullptr, true}; }
// Keeps the pointer without copying the characters, so t must outlive the event; the string
// literals of the table do.
Event text(const char* t) { return {SDLK_UNKNOWN, KMOD_NONE, SDL_SCANCODE_UNKNOWN, t, false}; }

struct Case {
    const char* name;
    std::vector<Event> events;
    // Keys that begin with character 0 need the s suffix: without it the string would end at that
    // character and the expected key would be empty.
    std::vector<std::string> keys;  // what the game reads, in order
    int fullScreenToggles = 0;
};

// A printable character is read from its text event, so its key-down alone yields nothing. Ctrl+C
// works the other way: the key-down yields character 3 and the c or C that follows is swallowed,
// but an unrelated x still comes through.
TEST(SdlKeys, EveryKeyTheGameReads) {
    // A case that leaves out the last field expects no full-screen switch. In the broken UTF-8
    // case the literal is split after \xc3 because a hex escape takes in every hex digit that
    // follows, and a and b are such digits.
    const Case cases[] = {
        // The arrows: character 0 and the scan code, never the letter.
        {"Up", {down(SDLK_UP)}, {"\0H"s}},
        {"Down", {down(SDLK_DOWN)}, {"\0P"s}},
        {"Left", {down(SDLK_LEFT)}, {"\0K"s}},
        {"Right", {down(SDLK_RIGHT)}, {"\0M"s}},
        {"keypad 8, Num Lock off", {down(SDLK_KP_8, KMOD_NONE, SDL_SCANCODE_KP_8)}, {"\0H"s}},
        {"keypad 2, Num Lock off", {down(SDLK_KP_2, KMOD_NONE, SDL_SCANCODE_KP_2)}, {"\0P"s}},
        {"keypad 4, Num Lock off", {down(SDLK_KP_4, KMOD_NONE, SDL_SCANCODE_KP_4)}, {"\0K"s}},
        {"keypad 6, Num Lock off", {down(SDLK_KP_6, KMOD_NONE, SDL_SCANCODE_KP_6)}, {"\0M"s}},
        {"keypad 8, Num Lock on",
         {down(SDLK_KP_8, KMOD_NUM, SDL_SCANCODE_KP_8), text("8")},
         {"8"}},
        // The letters of the arrows' scan codes are only letters.
        {"H", {down(SDLK_h, KMOD_LSHIFT), text("H")}, {"H"}},
        {"P", {down(SDLK_p, KMOD_LSHIFT), text("P")}, {"P"}},
        {"k", {down(SDLK_k), text("k")}, {"k"}},
        {"m", {down(SDLK_m), text("m")}, {"m"}},
        {"x", {down(SDLK_x), text("x")}, {"x"}},
        {"o, as the key and its text", {down(SDLK_o), text("o")}, {"o"}},

        {"Enter", {down(SDLK_RETURN)}, {"\r"}},
        {"keypad Enter", {down(SDLK_KP_ENTER)}, {"\r"}},
        {"Escape", {down(SDLK_ESCAPE)}, {"\x1b"}},
        {"Backspace", {down(SDLK_BACKSPACE)}, {"\b"}},
        {"Tab", {down(SDLK_TAB), text("\t")}, {"\t"}},
        {"Shift+Tab", {down(SDLK_TAB, KMOD_LSHIFT)}, {"\0\x0f"s}},

        // Ctrl+C is character 3, once, whether or not text follows.
        {"Ctrl+C", {down(SDLK_c, KMOD_LCTRL)}, {"\x03"}},
        {"Ctrl+C and its text", {down(SDLK_c, KMOD_RCTRL), text("c")}, {"\x03"}},
        {"Ctrl+Shift+C and its text", {down(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), text("C")},
         {"\x03"}},
        {"Ctrl+C, then other text", {down(SDLK_c, KMOD_LCTRL), text("x")}, {"\x03", "x"}},
        {"Ctrl+C twice", {down(SDLK_c, KMOD_LCTRL), down(SDLK_c, KMOD_LCTRL)}, {"\x03", "\x03"}},

        {"digits", {down(SDLK_1), text("1"), down(SDLK_0), text("0")}, {"1", "0"}},
        {"+", {down(SDLK_EQUALS, KMOD_LSHIFT), text("+")}, {"+"}},
        {"keypad +", {down(SDLK_KP_PLUS), text("+")}, {"+"}},
        {"-", {down(SDLK_MINUS), text("-")}, {"-"}},
        {"?", {down(SDLK_SLASH, KMOD_LSHIFT), text("?")}, {"?"}},
        {"/", {down(SDLK_SLASH), text("/")}, {"/"}},
        {"space", {down(SDLK_SPACE), text(" ")}, {" "}},
        {"two characters in one text", {text("ab")}, {"a", "b"}},
        {"AltGr (Ctrl+Alt) text", {down(SDLK_q, KMOD_RALT | KMOD_LCTRL), text("@")}, {"@"}},
        {"Latin-1 letter as code page 437", {text("\xc3\xa9")}, {"\x82"}},

        // Function keys: character 0 and the PC scan code.
        {"F1", {down(SDLK_F1)}, {"\0;"s}},
        {"F5", {down(SDLK_F5)}, {"\0?"s}},
        {"F10", {down(SDLK_F10)}, {"\0D"s}},
        {"F12", {down(SDLK_F12)}, {"\0\x86"s}},
        {"Home, End, Page Up, Page Down, Insert, Delete",
         {down(SDLK_HOME), down(SDLK_END), down(SDLK_PAGEUP), down(SDLK_PAGEDOWN),
          down(SDLK_INSERT), down(SDLK_DELETE)},
         {"\0G"s, "\0O"s, "\0I"s, "\0Q"s, "\0R"s, "\0S"s}},

        // The window's own keys: no key for the game.
        {"F11", {down(SDLK_F11)}, {}, 1},
        {"Alt+Enter", {down(SDLK_RETURN, KMOD_LALT)}, {}, 1},
        {"Alt+Enter held", {down(SDLK_RETURN, KMOD_LALT), held(SDLK_RETURN, KMOD_LALT)}, {}, 1},

        // What the game must not see.
        {"Shift alone", {down(SDLK_LSHIFT, KMOD_LSHIFT)}, {}},
        {"Ctrl alone", {down(SDLK_LCTRL, KMOD_LCTRL)}, {}},
        {"Caps Lock", {down(SDLK_CAPSLOCK)}, {}},
        {"a letter's key without its text", {down(SDLK_a)}, {}},
        {"Alt+X", {down(SDLK_x, KMOD_LALT), text("x")}, {}},
        {"Ctrl+digit", {down(SDLK_1, KMOD_LCTRL)}, {}},
        {"delete character as text", {text("\x7f")}, {}},
        {"euro sign, not in code page 437", {text("\xe2\x82\xac")}, {}},
        {"broken UTF-8", {text("\xc3")}, {}},
        {"broken UTF-8 skipped, the letters after kept", {text("\xc3" "a" "\x80\x80" "b")}, {"a", "b"}},
        {"emoji", {text("\xf0\x9f\x98\x80")}, {}},
    };
    for (const Case& c : cases) {
        // Fresh for each case but shared by its events: swallowing the text after Ctrl+C needs
        // memory from one event to the next, and that memory must not reach the next case.
        KeyTranslation t;
        std::vector<std::string> keys;
        int toggles = 0;
        for (const Event& e : c.events) {
            if (e.text) {
                // One text can give several keys or none: "ab" gives two, the euro sign gives an
                // empty list.
                for (const std::string& k : translateText(t, e.text)) keys.push_back(k);
                continue;
            }
            KeyPress p = translateKeyDown(t, e.sym, e.scan, e.mod, e.repeat);
            // The switch is reported beside the key, not as one: Alt+Enter sets this flag and
            // leaves the key empty.
            if (p.fullScreen) ++toggles;
            // Empty means nothing to read from this event. An arrow's string is not empty, since
            // its leading character 0 counts towards the size.
            if (!p.key.empty()) keys.push_back(p.key);
        }
        // Comparing the whole lists also catches a key that is doubled, extra or out of order.
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(toggles, c.fullScreenToggles) << c.name;
    }
}

TEST(SdlKeys, ArrowsAreTwoCharactersLettersOne) {
    KeyTranslation t;
    const std::string up = translateKeyDown(t, SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, false).key;
    // Stops the test here if the string is shorter, because up[1] is read below.
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], '\0');
    // 72 is the letter H; likewise 80, 75 and 77 below are P, K and M.
    EXPECT_EQ(up[1], 72);
    EXPECT_EQ(translateKeyDown(t, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, false).key[1], 80);
    EXPECT_EQ(translateKeyDown(t, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, false).key[1], 75);
    EXPECT_EQ(translateKeyDown(t, SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, false).key[1], 77);
    // Left ends in the same character 75, so only the length and the leading 0 tell it from a
    // typed K. The same t is used on purpose of order: the arrows before must not swallow this
    // text.
    EXPECT_EQ(translateText(t, "K"), std::vector<std::string>{"K"});
}

}  // namespace
}  // namespace platform
