/*
 * Turns a key into one act: the menu key first, then the screen's own single letters, then the
 * menu items' keys, so an earlier match hides a later one.
 */
#include "app/game_keys.h"

#include <cctype>

namespace vorendal {

GameKey gameScreenKey(std::string_view key, int historyCount, int redoCount) {
    if (key == kMenuKey) return {GameKeyAct::MenuBar};
    if (key.size() == 1) {
        // The cast keeps toupper defined for bytes above 127.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (c == kHintLetter) return {GameKeyAct::Hint};
        if (c == kCursorPress) return {GameKeyAct::CursorPress};
        for (const CursorLetter& l : kCursorLetters)
            if (c == l.letter) return {GameKeyAct::Cursor, l.move};
    }
    const GameCommand command = gameKeyCommand(key, historyCount, redoCount);
    if (command == GameCommand::None) return {};
    return {GameKeyAct::Command, CursorMove::Left, command};
}

}  // namespace vorendal
