#include "app/main_menu.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>

#include "app/hint.h"
#include "app/session.h"
#include "app/start_file.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "help/help_viewer.h"
#include "model/board.h"
#include "model/floor_div.h"
#include "platform/platform.h"
#include "ui/dialogs.h"
#include "ui/file_commands.h"
#include "ui/input.h"
#include "ui/preferences_dialog.h"
#include "ui/screen_frames.h"
#include "ui/screen_loop.h"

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
    // The counts of a game are no longer what the screen says.
    platform::announce("Main menu: the 30 boards; Exit, Help, Preference, Edit Board, Open Board, Open Game");
}

// The choice of the grid's column j and row i (row 5 the buttons, column
// j there over button 6 - j); 0 off the grid.
int choiceOfCell(int j, int i) {
    if (j < 0 || j > 5 || i < 0 || i > 5) return 0;
    return i == 5 ? 6 - j : 5 * j + i + 7;
}

const char* const kButtonNames[] = {"Open Game", "Open Board", "Edit Board", "Preference", "Help", "Exit"};

// The frame's rings: round a preview's click cell, two white rings on its
// edge, clear of the dots; round a button, two white rings just outside
// its raised frame. White reads on the black around them.
void drawMenuFrame(const MainMenuFrame& f, int colour) {
    if (f.row < 5) {
        const int x = 100 * f.col + 15, y = 80 * f.row + 20;
        drawBox(x, y, x + 99, y + 79, colour);
        drawBox(x + 1, y + 1, x + 98, y + 78, colour);
        return;
    }
    const int k = f.col + 1;
    drawBox(100 * k - 84, 420, 100 * k + 14, 458, colour);
    drawBox(100 * k - 83, 421, 100 * k + 13, 457, colour);
}

void showMenuFrame(MainMenuFrame& f) {
    f.shown = true;
    drawMenuFrame(f, 15);
    const int choice = choiceOfCell(f.col, f.row);
    if (!isBoardChoice(choice)) {
        platform::announce(std::string(kButtonNames[choice - 1]) + " button");
        return;
    }
    Board b;
    const int n = boardOfChoice(choice);
    loadLevel(b, n);
    const int hex = b.at(kHeaderCol, 1);
    int tiles = 0;
    for (int r = 1; r <= rowCount(hex); ++r)
        for (int c = b.first(r); c <= b.last(r); ++c)
            tiles += c >= 0 && c < kHeaderCol && b.at(c, r) > kNoCell;
    platform::announce("board " + std::to_string(n) + (hex ? ", hexagonal, " : ", square, ") +
                       std::to_string(tiles) + " tiles");
}

void hideMenuFrame(MainMenuFrame& f) {
    if (!f.shown) return;
    f.shown = false;
    drawMenuFrame(f, 0);
}

// The frame's keys: J L I K and the arrows move it (at an edge it stays),
// Space and Enter choose what it stands on; the first of them only shows
// it. Returns the choice, 0 for none; false for any other key.
bool menuFrameKey(MainMenuFrame& f, const std::string& key, int& choice) {
    choice = 0;
    int dj = 0, di = 0;
    bool choose = false;
    if (key.size() == 2) {
        switch (key.back()) {
            case kLeft: dj = -1; break;
            case kRight: dj = 1; break;
            case kUp: di = -1; break;
            case kDown: di = 1; break;
            default: return false;
        }
    } else if (key.size() == 1) {
        switch (std::toupper(static_cast<unsigned char>(key[0]))) {
            case 'J': dj = -1; break;
            case 'L': dj = 1; break;
            case 'I': di = -1; break;
            case 'K': di = 1; break;
            case ' ': case kEnter: choose = true; break;
            default: return false;
        }
    } else {
        return false;
    }
    if (choose && f.shown) {
        choice = choiceOfCell(f.col, f.row);
        return true;
    }
    if (f.shown) {
        hideMenuFrame(f);
        f.col = std::clamp(f.col + dj, 0, 5);
        f.row = std::clamp(f.row + di, 0, 5);
    }
    showMenuFrame(f);
    return true;
}

}  // namespace

int mainMenuChoiceAt(int x, int y) { return choiceOfCell(floorDiv(x - 15, 100), floorDiv(y - 20, 80)); }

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

namespace {

// The main menu's handlers on the screen loop: a press on a preview or a
// button, or a key, goes to `chosen` with its choice (0 for none). A
// button held when the wait began (`held`) counts only once released; a
// key read while a button is down is dropped, the press decides. The
// frame's keys move the frame; the pointer moved takes it away.
template <class End>
ScreenHandlers<End> menuHandlers(bool& held, MainMenuFrame& frame, std::function<std::optional<End>(int)> chosen,
                                 End closed) {
    const auto pressed = [&held, chosen]() -> std::optional<End> {
        if (!held) {
            const int y = mouseQuery(2);
            const int x = mouseQuery(1);
            if (const int choice = mainMenuChoiceAt(x, y)) {
                waitRelease();
                return chosen(choice);
            }
        }
        idlePass(false);
        return std::nullopt;
    };
    ScreenHandlers<End> h;
    h.close = [closed] { return std::optional<End>(closed); };
    h.key = [&held, &frame, chosen, pressed](const std::string& key) -> std::optional<End> {
        if (mouseQuery(0) != 0) return pressed();
        held = false;
        int choice = 0;
        if (!menuFrameKey(frame, key, choice)) choice = mainMenuChoiceOfKey(key);
        frame.seenX = mouseQuery(1);
        frame.seenY = mouseQuery(2);
        return chosen(choice);
    };
    h.press = pressed;
    h.idle = [&held, &frame] {
        held = false;
        const int x = mouseQuery(1), y = mouseQuery(2);
        if (x != frame.seenX || y != frame.seenY) {
            if (frame.shown) {
                mouseHide();
                hideMenuFrame(frame);
                mouseShow();
            }
            frame.seenX = x;
            frame.seenY = y;
        }
        return false;
    };
    return h;
}

// A button that is down already began its press elsewhere (on the title,
// in a dialog): it counts only once it has been released.
bool heldFromBefore() { return !closeRequestPending() && mouseQuery(0) != 0; }

}  // namespace

int runMainMenu() {
    // A close taken by a dialog before the menu came back: "Exit" at once.
    if (closeRequestPending()) return kMenuExit;
    drawMainMenu();
    return waitForMainMenuChoice();
}

int waitForMainMenuChoice() {
    bool held = heldFromBefore();
    MainMenuFrame frame;
    frame.seenX = mouseQuery(1);
    frame.seenY = mouseQuery(2);
    const auto chosen = [](int choice) { return choice != 0 ? std::optional<int>(choice) : std::nullopt; };
    return runScreen(menuHandlers<int>(held, frame, chosen, kMenuExit), static_cast<int>(kMenuExit));
}

namespace {

// Back where the player was when an open did not happen: the game in
// progress, or the main menu still on the screen.
std::optional<Screen> backFromOpen(const MenuSet& menus, Game& game, BoardView& view) {
    if (game.state.setup.boardKind == BoardKind::none) return std::nullopt;
    drawGameScreen(menus, game, view);
    return Screen::ContinueGame;
}

}  // namespace

Screen mainMenuLoop(Session& session) {
    Game& game = session.game;
    Preferences& preferences = session.preferences;
    bool held = false;
    MainMenuFrame frame;
    frame.seenX = mouseQuery(1);
    frame.seenY = mouseQuery(2);
    // The menu drawn afresh, unless a dialog took a close: "Exit" then.
    // A frame shown before comes back where it stood.
    const auto showMenu = [&] {
        resetMarks(session.view);
        if (closeRequestPending()) return;
        drawMainMenu();
        if (frame.shown) showMenuFrame(frame);
        held = heldFromBefore();
    };
    const auto chosen = [&](int choice) -> std::optional<Screen> {
        switch (choice) {
            case kMenuOpenGame:
                if (openGame(session.buttons, session.menus, game, session.view, "",
                             preferences.colourCount, preferences.level, now()).done())
                    return Screen::EnterGame;
                break;
            case kMenuOpenBoard:
                if (openBoard(session.buttons, game, "").done()) return Screen::StartGame;
                break;
            case kMenuEditBoard:
                return Screen::Editor;
            case kMenuPreference:
                runPreferencesDialog(session.buttons, preferences);
                showMenu();
                return std::nullopt;
            case kMenuHelp:
                runHelpViewer();
                showMenu();
                return std::nullopt;
            case kMenuExit:
                return Screen::Exit;
            default:
                if (isBoardChoice(choice)) {
                    setBuiltInBoard(game.state.setup, boardOfChoice(choice));
                    return Screen::StartGame;
                }
                return std::nullopt;
        }
        // An open cancelled or refused. Closed during the name: "Exit"
        // here, not back in the game.
        if (closeRequestPending()) return std::nullopt;
        if (auto back = backFromOpen(session.menus, game, session.view)) return back;
        held = heldFromBefore();
        return std::nullopt;
    };
    ScreenHandlers<Screen> h = menuHandlers<Screen>(held, frame, chosen, Screen::Exit);
    h.broughtIn = [&]() -> std::optional<Screen> {
        const auto file = takeBroughtIn(session.buttons, preferences.colourCount, preferences.level, nullptr);
        const std::optional<Screen> opened = file ? openBroughtIn(session, *file) : std::nullopt;
        if (!opened) held = heldFromBefore();
        return opened;
    };
    showMenu();
    // Deals are made ahead while the player chooses.
    h.idle = [&session, menuIdle = h.idle] {
        const bool busy = menuIdle();
        dealAheadFor(session.hintBudget, session.preferences, false);
        return dealAheadPass(session.hintSearch, session.hintBudget) || busy;
    };
    return runScreen(h, Screen::Quit);
}

}  // namespace vorendal
