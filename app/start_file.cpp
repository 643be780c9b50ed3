/*
 * Turns a file into the next screen: an opened game is entered as it stands, while an opened board
 * has a new game started on it. At start-up a failure ends at the main menu; for a file brought in
 * later, the caller decides.
 */
#include "app/start_file.h"

#include "ui/dialogs.h"
#include "ui/file_commands.h"

namespace vorendal {

Screen openStartFile(Session& session) {
    const StartFile& f = session.startFile;
    Game& game = session.game;
    switch (f.kind) {
        case StartFileKind::None:
            break;
        case StartFileKind::Game:
            if (openGameAt(session.menus, game, session.view, f.path, f.name, session.preferences.colourCount,
                           session.preferences.level, now()).done())
                return Screen::EnterGame;
            break;
        case StartFileKind::Board:
            if (openBoardAt(game, f.path, f.name).done()) return Screen::StartGame;
            break;
        case StartFileKind::Unknown:
            showMessage("Can't load file.");
            break;
    }
    return Screen::MainMenu;
}

std::optional<Screen> openBroughtIn(Session& session, const BroughtInFile& file) {
    const Preferences& p = session.preferences;
    if (file.board) {
        if (openBoard(session.buttons, session.game, file.name).done()) return Screen::StartGame;
    } else if (openGame(session.buttons, session.menus, session.game, session.view, file.name, p.colourCount,
                        p.level, now()).done()) {
        return Screen::EnterGame;
    }
    // Empty means that nothing was opened, so the caller goes on with its own choice, as startPage
    // does by offering the kept game.
    return std::nullopt;
}

}  // namespace vorendal
