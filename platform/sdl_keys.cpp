/*
 * Turns SDL's key and text events into the game's key strings. A pressed key goes through
 * translateKeyDown(), which answers for control, editing and extended keys and leaves typed
 * characters to the text event, handled by translateText(). The two share a KeyTranslation, so
 * they must see the events in the order SDL gives them; otherwise a character could come twice or
 * not at all.
 */
#include "platform/sdl_keys.h"

#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/key_queue.h"

namespace platform {

namespace {

// PC scan codes of the extended keys; 0 for none.
int extendedCode(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
    switch (sym) {
        case SDLK_UP: return kUp;
        case SDLK_DOWN: return kDown;
        case SDLK_LEFT: return kLeft;
        case SDLK_RIGHT: return kRight;
        case SDLK_HOME: return 71;
        case SDLK_END: return 79;
        case SDLK_PAGEUP: return 73;
        case SDLK_PAGEDOWN: return 81;
        case SDLK_INSERT: return 82;
        case SDLK_DELETE: return 83;
        case SDLK_F12: return 134;
        default: break;
    }
    // F1 to F10 run on from 59, so F10 is 68. F11 never gets here, as translateKeyDown() takes it
    // for the full screen.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return 59 + static_cast<int>(sym - SDLK_F1);
    // The keypad with Num Lock off.
    if (!(mod & KMOD_NUM)) {
        // With Num Lock on these keys type digits, which arrive as text; a code from here as well
        // would double them.
        switch (scan) {
            case SDL_SCANCODE_KP_8: return kUp;
            case SDL_SCANCODE_KP_2: return kDown;
            case SDL_SCANCODE_KP_4: return kLeft;
            case SDL_SCANCODE_KP_6: return kRight;
            case SDL_SCANCODE_KP_7: return 71;
            case SDL_SCANCODE_KP_1: return 79;
            case SDL_SCANCODE_KP_9: return 73;
            case SDL_SCANCODE_KP_3: return 81;
            case SDL_SCANCODE_KP_0: return 82;
            case SDL_SCANCODE_KP_PERIOD: return 83;
            default: break;
        }
    }
    return 0;
}

}  // namespace

KeyPress translateKeyDown(KeyTranslation& t, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod,
                          bool repeat) {
    t.lastMod = mod;
    // Cleared on each key, so that a Ctrl+letter whose text never came cannot swallow a later one.
    t.swallowText = 0;

    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_RETURN2;
    // Must precede the plain Enter below. A held key gives neither a key nor another switch.
    if ((enter && (mod & KMOD_ALT)) || sym == SDLK_F11) return {"", !repeat};
    if (enter) return {plainKey(kEnter)};
    switch (sym) {
        case SDLK_ESCAPE: return {plainKey(kEscape)};
        case SDLK_BACKSPACE: return {plainKey(kBackspace)};
        case SDLK_TAB: return {(mod & KMOD_SHIFT) ? extendedKey(15) : plainKey(9)};
        default: break;
    }
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        t.swallowText = sym;
        // Ctrl+A is 1, Ctrl+C 3, Ctrl+Z 26. With Alt down too it may be AltGr, so it is left to
        // the text event.
        return {plainKey(static_cast<char>(sym - SDLK_a + 1))};
    }
    if (int code = extendedCode(sym, scan, mod)) return {extendedKey(code)};
    return {};  // typed characters come as text
}

std::vector<std::string> translateText(KeyTranslation& t, const char* text) {
    std::vector<std::string> keys;
    if (t.swallowText) {
        // Setting bit 0x20 makes a capital small: 'C', 67, becomes 99, 'c'.
        const bool same = text[0] && !text[1] &&
                          (text[0] | 0x20) == static_cast<char>(t.swallowText);
        t.swallowText = 0;
        if (same) return keys;
    }
    // Alt+letter is no text (AltGr, reported as Ctrl+Alt on some systems, is).
    if ((t.lastMod & KMOD_ALT) && !(t.lastMod & (KMOD_CTRL | KMOD_MODE))) return keys;

    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + std::strlen(text);
    while (p < end) {
        // Moves p on itself; the loop has no other step.
        const int32_t cp = nextCodePoint(p, end);
        if (cp < 0) continue;  // broken sequence
        if (cp >= 32 && cp <= 126)
            keys.push_back(plainKey(static_cast<char>(cp)));
        else if (unsigned char c = latin1To437(static_cast<uint32_t>(cp)))
            keys.push_back(plainKey(static_cast<char>(c)));
    }
    return keys;
}

}  // namespace platform
