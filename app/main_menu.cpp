#include "app/main_menu.h"

#include <optional>

#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "help/help_viewer.h"
#include "model/board.h"
#include "model/floor_div.h"
#include "ui/dialogs.h"
#include "ui/file_commands.h"
#include "ui/mymo.h"
#include "ui/preferences_dialog.h"
#include "ui/screen_frames.h"

namespace vorendal {

namespace {

// A dot for every tile position of board n, in its cell of the 6 x 5 grid:
// boards 1 to 5 down the first column, 6 to 10 down the second, and so on.
void drawPreview(int n) {
    Board b;
    loadLevel(b, n);
    const int j = (n - 1) / 5, i = (n - 1) % 5;
    const int x0 = 100 * j + 25, y0 = 80 * i + 20;
    const int hex = b.at(kHeaderCol, 1);
    for (int r = 1; r <= rowCount(hex); ++r) {
        for (int c = b.first(r); c <= b.last(r); ++c) {
            if (c < 0 || c >= kHeaderCol || b.at(c, r) <= kNoCell) continue;
            if (hex) drawCircle(3 * (2 * c - r) + x0, 5 * r + y0 + 2, 2, currentColour);
            else drawCircle(6 * c + x0, 6 * r + y0, 2, currentColour);
        }
    }
}

void drawMainMenu() {
    clearScreen();
    drawBox(0, 0, 639, 479, currentColour);
    drawPanel(1, 1, 638, 478);
    moveTextCursor(28, 7);
    printLine("Exit         Help     Preference   Edit Board  Open Board   Open Game");
    for (int k = 1; k <= 6; ++k) drawPanel(100 * k - 80, 424, 100 * k + 10, 454);
    for (int n = 1; n <= 30; ++n) drawPreview(n);
}

}  // namespace

int mainMenuChoiceAt(int x, int y) {
    const int i = floorDiv(y - 20, 80), j = floorDiv(x - 15, 100);
    if (j < 0 || j > 5 || i < 0 || i > 5) return 0;
    return i == 5 ? 6 - j : 5 * j + i + 7;
}

int mainMenuChoiceOfKey(std::string_view key) {
    if (key.size() != 1) return 0;
    switch (key[0]) {
        case 'o': case 'O': return kMenuOpenGame;
        case 'd': case 'D': return kMenuOpenBoard;
        case 'e': case 'E': return kMenuEditBoard;
        case 'p': case 'P': return kMenuPreference;
        case '?': case '/': return kMenuHelp;
        case 'x': case 'X': case kEscape: return kMenuExit;
        default: return 0;
    }
}

int runMainMenu() {
    // A close taken by a dialog before the menu came back: "Exit" at once.
    if (closeRequestPending()) return kMenuExit;
    drawMainMenu();
    return waitForMainMenuChoice();
}

int waitForMainMenuChoice() {
    if (closeRequestPending()) return kMenuExit;
    // A button that is down already began its press elsewhere (on the
    // title, in a dialog): it counts only once it has been released.
    bool heldFromBefore = mouseQuery(0) != 0;
    int chosen = 0;
    while (chosen == 0) {
        if (sessionEnding() || closeRequestPending()) {
            chosen = kMenuExit;
            break;
        }
        mouseShow();
        const std::string key = readKey();
        const int b = mouseQuery(0);
        if (b != 0) {
            if (!heldFromBefore) {
                const int y = mouseQuery(2);
                const int x = mouseQuery(1);
                chosen = mainMenuChoiceAt(x, y);
                if (chosen != 0) waitRelease();
            }
            if (chosen == 0) idlePass(false);
            continue;
        }
        heldFromBefore = false;
        if (!key.empty()) {
            chosen = mainMenuChoiceOfKey(key);
            continue;
        }
        idlePass(false);
    }
    mouseHide();
    return chosen;
}

}  // namespace vorendal

namespace vorendal {

namespace {

// Back where the player was when an open did not happen: the game in
// progress, or the main menu still on the screen.
std::optional<Screen> backFromOpen(Game& game) {
    if (game.state.boardNumber == -1) return std::nullopt;
    drawGameScreen(game);
    return Screen::ContinueGame;
}

}  // namespace

Screen mainMenuLoop(Session& session) {
    Game& game = session.game;
    Preferences& preferences = session.preferences;
    resetMarks();
    int choice = runMainMenu();
    for (;;) {
        if (sessionEnding()) return Screen::Quit;
        // The window was closed, on the menu or in a dialog it opened.
        if (takeCloseRequest()) return Screen::Exit;
        switch (choice) {
            case kMenuOpenGame: {
                const FileResult r = openGame(game, "", preferences.colourCount,
                                              preferences.level, now());
                if (r.done()) return Screen::EnterGame;
                // Closed during the name: "Exit" here, not back in the game.
                if (closeRequestPending()) continue;
                if (auto back = backFromOpen(game)) return *back;
                break;
            }
            case kMenuOpenBoard: {
                const FileResult r = openBoard(game, "");
                if (r.done()) return Screen::StartGame;
                if (closeRequestPending()) continue;
                if (auto back = backFromOpen(game)) return *back;
                break;
            }
            case kMenuEditBoard:
                return Screen::Editor;
            case kMenuPreference:
                runPreferencesDialog(preferences);
                resetMarks();
                choice = runMainMenu();
                continue;
            case kMenuHelp:
                runHelpViewer();
                resetMarks();
                choice = runMainMenu();
                continue;
            case kMenuExit:
                return Screen::Exit;
            default:
                if (isBoardChoice(choice)) {
                    game.state.boardNumber = boardOfChoice(choice);
                    return Screen::StartGame;
                }
                break;
        }
        choice = waitForMainMenuChoice();
    }
}

}  // namespace vorendal
