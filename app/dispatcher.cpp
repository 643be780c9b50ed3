/*
 * Runs the program as a loop over screens. Each screen function returns the next screen, which
 * pageScreen may replace before the switch acts on it. All screens work on the one Session, so a
 * board left by the editor or a game is there for the screen that follows.
 */
#include "app/dispatcher.h"

#include "app/game_screen.h"
#include "app/main_menu.h"
#include "app/screens.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/start_file.h"
#include "app/web_keep.h"
#include "editor/editor_screen.h"
#include "platform/platform.h"
#include "ui/menus.h"
#include "ui/input.h"

namespace vorendal {

namespace {

// Play leads to StartGame, which deals the board anew, while Opened leads to EnterGame, which
// takes the game as loaded. Quit leaves the switch and reaches the return at the end.
Screen editorExit(EditorExit e) {
    switch (e) {
        case EditorExit::Play: return Screen::StartGame;
        case EditorExit::Opened: return Screen::EnterGame;
        case EditorExit::MainMenu: return Screen::MainMenu;
        case EditorExit::Exit: return Screen::Exit;
        case EditorExit::Quit: break;
    }
    return Screen::Quit;
}

}  // namespace

Screen runEditor(Session& session) {
    const EditorExit left =
        enterEditor(session.game, session.view, session.menus, session.buttons, session.preferences);
    // "Play" has put them back already; "Exit" on the page has not.
    readMenus(session.menus, MenuSetId::Game);
    return editorExit(left);
}

int runProgram(Session& session) {
    // A failed start-up ends with status 1, without reaching exitProgram.
    const StartUpResult start = startUp(session);
    if (!start.ok) {
        platform::fatalMessage(start.fatalMessage);
        return 1;
    }
    // A close request on the title screen ends the program at once.
    Screen next = startPage(session, takeCloseRequest() ? Screen::Exit : openStartFile(session));
    for (;;) {
        next = pageScreen(session, next);
        switch (next) {
            case Screen::MainMenu:
                next = mainMenuLoop(session);
                break;
            case Screen::Editor:
                next = runEditor(session);
                break;
            case Screen::StartGame:
                next = startGame(session);
                break;
            case Screen::EnterGame:
                // Gives back ContinueGame, so the game loop itself starts on the next pass.
                next = enterGameScreen(session.game, session.view);
                break;
            case Screen::ContinueGame:
                next = runGameLoop(session);
                break;
            // Both end alike here; the difference matters earlier, where the game's Exit command
            // asks about saving first.
            case Screen::Exit:
            case Screen::Quit:
                exitProgram();
                return 0;
        }
    }
}

}  // namespace vorendal
