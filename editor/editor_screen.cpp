#include "editor/editor_screen.h"

#include <cctype>
#include <optional>
#include <string>

#include "display/board_view.h"
#include "display/board_words.h"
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
#include "ui/input.h"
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

// A blank board of the current grid kind, already in editing form. The
// cursor starts again on its first cell.
void newBoard(Game& g, BoardView& v, const MenuSet& menus) {
    loadLevel(g.board, g.state.position.hexGrid ? 0 : -1);
    g.state.position.tileCount = 0;
    resetForEditing(g.state);
    resetHistory(g);
    resetMarks(v);
    drawEditorScreen(menus, g, v);
}

// A cell of the editor's board, for a screen reader: where it is and
// whether it holds a tile.
std::string editorCellWords(const Game& g, Cell c) {
    return cellPlace(c) + (isTile(g.board.at(c)) ? ", tile" : ", empty cell");
}

// A cell toggled, drawn and said with the count of tiles; false when
// (col, row) is no cell.
bool toggleAt(Game& g, const BoardView& v, Cell cell) {
    GamePosition& p = g.state.position;
    if (!toggleCell(g.board, p.hexGrid, cell.col, cell.row, p.tileCount, g.state.file.gameChanged)) return false;
    drawCell(g, cell);
    if (v.cursorShown && v.cursor == cell) drawCursor(g, v);
    showTileCount(p);
    platform::announce(editorCellWords(g, cell) + ", " + std::to_string(p.tileCount) +
                       (p.tileCount == 1 ? " tile" : " tiles"));
    return true;
}

// The editor's cursor keys: J, L and K as on the game screen, U up (I is
// "Invert" here), Space toggles the cell it stands on; the first of them
// only shows it. False for any other key.
bool editorCursorKey(Game& g, BoardView& v, const std::string& key) {
    if (key.size() != 1) return false;
    std::optional<CursorMove> move;
    switch (std::toupper(static_cast<unsigned char>(key[0]))) {
        case 'J': move = CursorMove::Left; break;
        case 'L': move = CursorMove::Right; break;
        case 'U': move = CursorMove::Up; break;
        case 'K': move = CursorMove::Down; break;
        case ' ': break;
        default: return false;
    }
    if (!v.cursorShown) {
        if (v.cursor.row == 0) v.cursor = firstBoardCell(g);
        v.cursorShown = v.cursor.row != 0;
        drawCursor(g, v);
    } else if (!move) {
        toggleAt(g, v, v.cursor);
        return true;
    } else if (const Cell next = cursorStep(g, v.cursor, *move); next != v.cursor) {
        hideCursor(g, v);
        v.cursor = next;
        v.cursorShown = true;
        drawCursor(g, v);
    }
    if (v.cursorShown) platform::announce(editorCellWords(g, v.cursor));
    return true;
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
            resetMarks(v);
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

// A click: on the menu bar a pull-down, elsewhere a cell toggled. It
// takes the cursor away.
std::optional<EditorExit> handleClick(Game& g, BoardView& v, MenuSet& menus, ButtonTable& buttons,
                                      const Preferences& prefs) {
    hideCursor(g, v);
    waitRelease();
    if (sessionEnding()) return EditorExit::Quit;
    const int x = mouseQuery(1);
    const int y = mouseQuery(2);
    if (inMenuStrip(x, y)) {
        const MenuChoice c = openPullDown(x, menus, editorLook(g), showAboutBox);
        return runEditorCommand(g, v, menus, buttons, prefs, editorCommandAt(c));
    }
    toggleAt(g, v, pixelToCell(g.state.position.hexGrid, x, y));
    return std::nullopt;
}

// The board well, where a pointer that moves takes the cursor away.
bool overBoard(int x, int y) { return x >= 64 && x <= 511 && y >= 80 && y <= 400; }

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
    // Where the pointer was when input was last handled: moved from there
    // over the board, it takes the cursor away.
    int seenX = mouseQuery(1), seenY = mouseQuery(2);
    const auto seePointer = [&] {
        seenX = mouseQuery(1);
        seenY = mouseQuery(2);
    };
    ScreenHandlers<EditorExit> h;
    h.focus = platform::InputFocus::Editor;
    h.close = [&] { return runEditorCommand(g, v, menus, buttons, prefs, E::Exit); };
    h.key = [&](const std::string& key) -> std::optional<EditorExit> {
        std::optional<EditorExit> end;
        if (key == kMenuKey) {
            // The first pull-down, stepped by the keys.
            const MenuChoice c = openPullDownByKeys(1, menus, editorLook(g), showAboutBox);
            end = runEditorCommand(g, v, menus, buttons, prefs, editorCommandAt(c));
        } else if (!editorCursorKey(g, v, key)) {
            end = runEditorCommand(g, v, menus, buttons, prefs, editorKeyCommand(key));
        }
        if (end) return end;
        // What the key drew (the board moved, the screen drawn anew)
        // leaves the cursor on top.
        drawCursor(g, v);
        seePointer();
        return std::nullopt;
    };
    h.press = [&] {
        auto end = handleClick(g, v, menus, buttons, prefs);
        seePointer();
        return end;
    };
    h.idle = [&] {
        const int x = mouseQuery(1), y = mouseQuery(2);
        if (x != seenX || y != seenY) {
            if (overBoard(x, y) && v.cursorShown) {
                mouseHide();
                hideCursor(g, v);
                mouseShow();
            }
            seenX = x;
            seenY = y;
        }
        return false;
    };
    h.broughtIn = [&] { return openBroughtIn(g, v, menus, buttons, prefs); };
    return runScreen(h, EditorExit::Quit);
}

}  // namespace vorendal
