#include "editor/editor_screen.h"

#include <optional>
#include <string>

#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "help/help_viewer.h"
#include "model/board_edit.h"
#include "model/clock.h"
#include "platform/platform.h"
#include "ui/about_box.h"
#include "ui/brought_in.h"
#include "ui/dialogs.h"
#include "ui/file_commands.h"
#include "ui/menus.h"
#include "ui/mymo.h"
#include "ui/screen_loop.h"
#include "ui/screen_frames.h"

namespace vorendal {

namespace {

using E = EditorCommand;

// The game state as the editor keeps it: no level, no moves, no clock.
void resetForEditing(GameState& s) {
    s.setup.gameLevel = 0;
    s.progress.moveCount = 0;
    s.file.gameChanged = false;
    s.file.currentFileName.clear();
    s.file.currentFilePath.clear();
    // A board drawn here comes from no file until it is saved or opened.
    s.file.customBoardName.clear();
    setCustomBoard(s.setup);
    s.setup.gameColourCount = 0;
    clearClock(s.clock);
}

void resetHistory(Game& g) {
    g.history.historyCount = 0;
    g.history.redoCount = 0;
}

// A blank board of the current grid kind, already in editing form.
void newBoard(Game& g, BoardView& v, const MenuSet& menus) {
    loadLevel(g.board, g.state.position.hexGrid ? 0 : -1);
    g.state.position.tileCount = 0;
    resetForEditing(g.state);
    resetHistory(g);
    drawEditorScreen(menus, g, v);
}

// "Do you want to save before procede?" when the work would be lost;
// false when the player chose " Cancel ".
bool guardPasses(Game& g, ButtonTable& buttons, const Preferences& prefs) {
    GameState& s = g.state;
    if (!(s.position.tileCount > 0 && s.file.gameChanged && prefs.askSaveChange == 1)) return true;
    const int answer = askSaveFirstOverScreen(buttons);
    if (answer == kAnswerYes) saveBoard(buttons, g, s.file.currentFileName);
    return answer != kAnswerCancel;
}

MenuLook editorLook(const Game& g) {
    MenuLook look;
    look.hexGrid = g.state.position.hexGrid;
    return look;
}

// The " Board" command of an editor command; 0 for the others.
int boardItem(E c) {
    if (menuOf(c) != EditorMenu::Board) return 0;
    return placeOf(c).item;
}

std::optional<EditorExit> runEditorCommand(Game& g, BoardView& v, MenuSet& menus, ButtonTable& buttons,
                                           const Preferences& prefs, E c) {
    GameState& s = g.state;
    switch (c) {
        case E::New:
            if (guardPasses(g, buttons, prefs)) newBoard(g, v, menus);
            break;
        case E::Open: {
            if (!guardPasses(g, buttons, prefs)) break;
            if (!openBoard(buttons, g, "").done()) break;
            s.position.tileCount = toEditingForm(g.board, s.position.hexGrid);
            drawEditorScreen(menus, g, v);
            break;
        }
        case E::Save:
            saveBoard(buttons, g, s.file.currentFileName);
            break;
        case E::SaveAs:
            saveBoard(buttons, g, "");
            break;
        case E::Play:
            if (!guardPasses(g, buttons, prefs)) break;
            readMenus(menus, MenuSetId::Game);
            if (s.position.tileCount > 2) {
                toPlayingForm(g.board, s.position.hexGrid);
                setCustomBoard(s.setup);
                return EditorExit::Play;
            }
            setNoBoard(s.setup);
            return EditorExit::MainMenu;
        case E::Exit:
            if (guardPasses(g, buttons, prefs)) return EditorExit::Exit;
            break;
        case E::Hex:
        case E::Square: {
            const int grid = c == E::Hex ? 1 : 0;
            if (grid == s.position.hexGrid || !guardPasses(g, buttons, prefs)) break;
            s.position.hexGrid = grid;
            newBoard(g, v, menus);
            break;
        }
        case E::Help:
            runHelpViewer();
            drawEditorScreen(menus, g, v);
            break;
        default:
            if (const int item = boardItem(c)) {
                if (runBoardCommand(g.board, s.position.hexGrid, item, s.position.tileCount, s.file.gameChanged)) {
                    drawBoard(g, v);
                    showTileCount(s.position);
                }
            }
            break;
    }
    return std::nullopt;
}

// A click: on the menu bar a pull-down, elsewhere a cell toggled.
std::optional<EditorExit> handleClick(Game& g, BoardView& v, MenuSet& menus, ButtonTable& buttons,
                                      const Preferences& prefs) {
    waitRelease();
    if (sessionEnding()) return EditorExit::Quit;
    const int x = mouseQuery(1);
    const int y = mouseQuery(2);
    if (inMenuStrip(x, y)) {
        const MenuChoice c = openPullDown(x, menus, editorLook(g), showAboutBox);
        return runEditorCommand(g, v, menus, buttons, prefs, editorCommandAt(c));
    }
    const Cell cell = pixelToCell(g.state.position.hexGrid, x, y);
    if (toggleCell(g.board, g.state.position.hexGrid, cell.col, cell.row, g.state.position.tileCount,
                   g.state.file.gameChanged)) {
        drawCell(g, cell);
        showTileCount(g.state.position);
    }
    return std::nullopt;
}

// A file brought in, after the save question: a board opened as the
// game's "Open Board" opens one, for a new game on it; a game opened on
// the game screen with the game's menus. The editor goes on when neither
// opened.
std::optional<EditorExit> openBroughtIn(Game& g, BoardView& v, MenuSet& menus, ButtonTable& buttons,
                                        const Preferences& prefs) {
    const auto file = takeBroughtIn(buttons, prefs.colourCount, prefs.level,
                                    [&] { return guardPasses(g, buttons, prefs); });
    if (!file) return std::nullopt;
    if (file->board) {
        if (!openBoard(buttons, g, file->name).done()) return std::nullopt;
        readMenus(menus, MenuSetId::Game);
        return EditorExit::Play;
    }
    readMenus(menus, MenuSetId::Game);
    if (openGame(buttons, menus, g, v, file->name, prefs.colourCount, prefs.level,
                 static_cast<float>(platform::timeOfDay())).done())
        return EditorExit::Opened;
    readMenus(menus, MenuSetId::Editor);
    return std::nullopt;
}

}  // namespace

void showTileCount(const GamePosition& p) {
    moveTextCursor(8, 67);
    printLine(numberField(p.tileCount));
}

void drawEditorScreen(const MenuSet& menus, const Game& g, BoardView& v) {
    clearScreen();
    drawPanel(40, 60, 600, 420);
    drawPanel(511, 400, 64, 80);
    setTextColour(7);
    moveTextCursor(7, 68);
    printLine("Tile");
    setTextColour(15);
    showTileCount(g.state.position);
    drawBoard(g, v);
    drawMenuTitles(menus);
}

EditorExit enterEditor(Game& g, BoardView& v, MenuSet& menus, ButtonTable& buttons, const Preferences& prefs) {
    readMenus(menus, MenuSetId::Editor);
    GameState& s = g.state;
    s.position.tileCount = toEditingForm(g.board, s.position.hexGrid);
    resetForEditing(s);
    resetHistory(g);
    resetMarks(v);
    drawEditorScreen(menus, g, v);
    ScreenHandlers<EditorExit> h;
    h.close = [&] { return runEditorCommand(g, v, menus, buttons, prefs, E::Exit); };
    h.key = [&](const std::string& key) {
        return runEditorCommand(g, v, menus, buttons, prefs, editorKeyCommand(key));
    };
    h.press = [&] { return handleClick(g, v, menus, buttons, prefs); };
    h.broughtIn = [&] { return openBroughtIn(g, v, menus, buttons, prefs); };
    return runScreen(h, EditorExit::Quit);
}

}  // namespace vorendal
