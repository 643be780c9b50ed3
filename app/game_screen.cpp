/*
 * Runs a game from its dealing to its end. startGame deals and draws, enterGameScreen resets what
 * belongs to one visit, and runGameLoop hands keys, presses and brought-in files to the board or
 * to runGameCommand, where a returned screen leaves the loop. endOfGameCheck follows each handled
 * click and runs on idle passes: it ticks the clock, counts the possible moves step by step and
 * declares the game won or stuck. The flags possibleReady and gameOver tie these together, the
 * first saying that the count can be relied on, the second that the result has been told.
 */
#include "app/game_screen.h"

#include <cctype>
#include <optional>
#include <string>

#include "app/dealing.h"
#include "app/game_keys.h"
#include "app/high_score.h"
#include "app/hint.h"
#include "app/board_moves.h"
#include "app/session.h"
#include "app/start_file.h"
#include "display/board_view.h"
#include "display/board_words.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "ui/screen_frames.h"
#include "model/clock.h"
#include "model/setup.h"
#include "platform/platform.h"
#include "help/help_viewer.h"
#include "ui/about_box.h"
#include "ui/dialogs.h"
#include "ui/file_commands.h"
#include "ui/preferences_dialog.h"
#include "ui/menus.h"
#include "ui/input.h"
#include "ui/screen_loop.h"

namespace vorendal {

namespace {

// The guard of the commands that would discard the game: false when the
// player chose " Cancel ".
bool guardPasses(Session& session) {
    // The question comes up only when the preference is on and the game has changed. Yes and no
    // both let the command go on.
    if (!(session.preferences.askSaveChange & session.game.state.file.gameChanged)) return true;
    return askToSaveGame(session.buttons, session.game) != kAnswerCancel;
}

// Built anew for each menu opening, since the history, the redo count and the marks change between
// openings.
MenuLook gameMenuLook(const Game& game, const BoardView& view) {
    MenuLook look;
    look.historyCount = game.history.historyCount;
    look.redoCount = game.history.redoCount;
    look.markState = view.markState;
    look.boardKind = game.state.setup.boardKind;
    look.hexGrid = game.state.position.hexGrid;
    return look;
}

// A click: acted on where the button is released. It takes the board
// cursor away.
std::optional<Screen> handleClick(Session& session) {
    // The cursor goes before the wait, and the pointer is read after it, so the place of release
    // decides what was clicked.
    hideCursor(session.game, session.view);
    waitRelease();
    // The wait can also end because the session does; Quit then leaves without the save question
    // that Exit would ask.
    if (sessionEnding()) return Screen::Quit;
    const int x = mouseQuery(1);
    const int y = mouseQuery(2);
    if (inMenuStrip(x, y)) {
        const MenuChoice c = openPullDown(x, session.menus, gameMenuLook(session.game, session.view), showAboutBox);
        return runGameCommand(session, gameCommandAt(c));
    }
    // An ignored click changed nothing on the board, so the check can wait for the idle pass.
    if (boardClick(session.game, session.view, x, y) == ClickResult::Handled)
        endOfGameCheck(session.buttons, session.game);
    return std::nullopt;
}

// The board cursor's keys (kCursorLetters, Space): the first of them
// while it is hidden only shows it.
void cursorKey(Session& session, const GameKey& key) {
    Game& game = session.game;
    BoardView& view = session.view;
    if (!view.cursorShown) {
        // Row 0 stands for no cell chosen yet. If firstBoardCell gives row 0 as well, the cursor
        // stays hidden and nothing is spoken.
        if (view.cursor.row == 0) view.cursor = firstBoardCell(game);
        view.cursorShown = view.cursor.row != 0;
        drawCursor(game, view);
        if (view.cursorShown) platform::announce(cellWords(game, view, view.cursor));
        return;
    }
    if (key.act == GameKeyAct::Cursor) {
        // At an edge it stays, and says so again.
        const Cell next = cursorStep(game, view.cursor, key.move);
        if (next != view.cursor) {
            // Must run while view.cursor still names the old cell. The shown flag is set again
            // before the cursor is drawn at its new place.
            hideCursor(game, view);
            view.cursor = next;
            view.cursorShown = true;
            drawCursor(game, view);
        }
        platform::announce(cellWords(game, view, view.cursor));
        return;
    }
    // A press takes the same path as a mouse click on that cell, so selecting, moving and the end
    // of a game work alike for both.
    if (cellClick(game, view, view.cursor) == ClickResult::Handled) endOfGameCheck(session.buttons, game);
}

// The board well, where a pointer that moves takes the cursor away.
bool overBoard(int x, int y) { return x >= 64 && x <= 511 && y >= 80 && y <= 400; }

}  // namespace

Screen startGame(Session& session) {
    Game& game = session.game;
    GameState& s = game.state;
    const Preferences& prefs = session.preferences;
    prepareNewGame(game, prefs.colourCount, prefs.level, session.randomSource);
    // Must come before the dealing: dealTheBoard may teach the hint search a line to the solution,
    // which forgetting afterwards would throw away.
    forgetTheGame(session.hintSearch, session.hintBudget);
    clearScreen();
    mouseHide();
    // The player left while a deal was being searched. The clock has not been started and no game
    // screen drawn.
    if (const auto left = dealTheBoard(session)) return *left;
    startClock(s.clock, now());
    // Leaves the number of possible moves to be counted by the idle passes.
    s.position.possibleReady = false;
    drawGameScreen(session.menus, game, session.view);
    // Drawing does not count as playing time.
    startClock(s.clock, now());
    return Screen::EnterGame;
}

// Used for new and opened games alike. Clearing gameChanged means that leaving straight away asks
// no save question.
Screen enterGameScreen(Game& game, BoardView& view) {
    GameState& s = game.state;
    s.file.gameChanged = false;
    view.markState = kNoMarks;
    // Row 0 makes the next cursor key choose the first board cell instead of a place on the last
    // board.
    view.cursor = {0, 0};
    view.cursorShown = false;
    s.setup.scoreSlot = scoreSlotFor(s.setup.gameColourCount, s.setup.gameLevel);
    // A game that is already over needs no count of its moves.
    if (!s.progress.gameOver) resetPossibleCount(game);
    return Screen::ContinueGame;
}

Screen runGameLoop(Session& session) {
    Game& game = session.game;
    // Where the pointer was when input was last handled: moved from there
    // over the board, it takes the cursor away.
    int seenX = mouseQuery(1), seenY = mouseQuery(2);
    // Called after each handled input, so that pointer travel during a menu or dialog is not taken
    // for a move over the board.
    const auto seePointer = [&] {
        seenX = mouseQuery(1);
        seenY = mouseQuery(2);
    };
    ScreenHandlers<Screen> h;
    // Closing goes through the Exit command, so a Cancel at the save question keeps the game
    // running.
    h.close = [&] { return runGameCommand(session, GameCommand::Exit); };
    h.focus = platform::InputFocus::Board;
    h.key = [&](const std::string& key) -> std::optional<Screen> {
        std::optional<Screen> end;
        const GameKey k = gameScreenKey(key, game.history.historyCount, game.history.redoCount);
        switch (k.act) {
            case GameKeyAct::MenuBar: {
                const MenuChoice c =
                    openPullDownByKeys(1, session.menus, gameMenuLook(game, session.view), showAboutBox);
                end = runGameCommand(session, gameCommandAt(c));
                break;
            }
            case GameKeyAct::Hint: showHint(session); break;
            case GameKeyAct::Cursor:
            case GameKeyAct::CursorPress: cursorKey(session, k); break;
            case GameKeyAct::Command: end = runGameCommand(session, k.command); break;
            case GameKeyAct::Nothing: break;
        }
        // A key that leaves the screen must not draw the cursor once more on it.
        if (end) return end;
        // What the key drew on its cell (a move, an undo, the hint's
        // marks, a screen drawn anew) leaves the cursor on top.
        drawCursor(game, session.view);
        seePointer();
        return std::nullopt;
    };
    h.press = [&] {
        auto end = handleClick(session);
        seePointer();
        return end;
    };
    // A file brought in opens as "Open..." and "Open Board..." do, after
    // the save question.
    h.broughtIn = [&]() -> std::optional<Screen> {
        const Preferences& p = session.preferences;
        const auto file = takeBroughtIn(session.buttons, p.colourCount, p.level, [&] { return guardPasses(session); });
        if (!file) return std::nullopt;
        // Only a board file clears the marks here, as the Open Board command does before its
        // dialog.
        if (file->board && session.view.markState > 0) clearMarks(game, session.view);
        return openBroughtIn(session, *file);
    };
    h.idle = [&] {
        const int x = mouseQuery(1), y = mouseQuery(2);
        // A move outside the board well leaves the cursor alone but is still noted, so later
        // passes compare with the newest place.
        if (x != seenX || y != seenY) {
            if (overBoard(x, y)) hideCursor(game, session.view);
            seenX = x;
            seenY = y;
        }
        const int history = game.history.historyCount, redo = game.history.redoCount;
        // The braces build a two-character string that starts with a zero byte; made from a plain
        // literal, the string would end at that zero. The same table that reads the keys thus
        // decides whether undo and redo are on offer.
        platform::historyKeys(gameKeyCommand(std::string{'\0', kLeft}, history, redo) == GameCommand::Undo,
                              gameKeyCommand(std::string{'\0', kRight}, history, redo) == GameCommand::Redo);
        // Read before the check below, so the pass that completes the count still reports work. A
        // count of zero is acted on by the next call, not by the one that finished it.
        const bool counting = !game.state.position.possibleReady;
        endOfGameCheck(session.buttons, game);
        // A close taken by the message of the end of a game: act first.
        if (closeRequestPending()) return false;
        dealAheadFor(session.hintBudget, session.preferences, true);
        const bool searching = hintSearchPass(session.hintSearch, session.hintBudget, game);
        // Wake for the time field's next second.
        if (!game.state.progress.gameOver) platform::nextChangeAt(nextClockSecond(game.state.clock));
        return counting || searching;
    };
    return runScreen(h, Screen::Quit);
}

// Safe to call repeatedly, because gameOver is set before either ending message and each ending
// tests it first.
void endOfGameCheck(ButtonTable& buttons, Game& game) {
    GameState& s = game.state;
    // One tile left is a win. Marking the count ready at zero stops the counting, and gameOver
    // keeps the stuck branch below from firing on that zero.
    if (s.position.tileCount == 1 && !s.progress.gameOver) {
        s.progress.gameOver = true;
        s.position.possibleReady = true;
        s.position.possibleCount = 0;
        showPossible(s.position);
        if (s.progress.solvedBefore) {
            // A board solved before is announced again only for fewer moves: with a best of 20, a
            // solution in 18 is shown and becomes the new best, while another in 20 passes in
            // silence.
            if (s.progress.moveCount < s.progress.bestMoves) {
                showMessage("Better Solution.");
                s.progress.bestMoves = s.progress.moveCount;
                checkBestResult(buttons, s);
            }
        } else {
            s.progress.bestMoves = s.progress.moveCount;
            s.progress.solvedBefore = true;
            showMessage("You did it!");
            checkBestResult(buttons, s);
        }
    }
    if (tickClock(s, now())) showTime(readClock(s.clock));
    if (!s.position.possibleReady) {
        // Does one step of the count and is true when the count is complete, so no half-done
        // number is shown or spoken.
        if (countPossibleStep(game)) {
            showPossible(s.position);
            platform::announce("Tile " + std::to_string(s.position.tileCount) + ", Move " +
                               std::to_string(s.progress.moveCount) + ", Possible " +
                               std::to_string(s.position.possibleCount));
        }
    } else if (s.position.possibleCount == 0 && !s.progress.gameOver) {
        // The board is stuck: tiles remain, and a finished count found no move. The clock is
        // stalled before it is read, so the time shown is the one it stopped at.
        stallClock(s.clock);
        showTime(readClock(s.clock));
        s.progress.gameOver = true;
        showMessage("No more move.");
    }
}

int askToSaveGame(ButtonTable& buttons, Game& game) {
    const int answer = askSaveFirstOverScreen(buttons);
    // Whatever the save does, the command then goes on.
    if (answer == kAnswerYes) saveGame(buttons, game, game.state.file.currentFileName);
    return answer;
}

// An empty result means the game screen stays. Commands that would discard the game ask
// guardPasses before anything else is touched, so a Cancel leaves the game as it was.
std::optional<Screen> runGameCommand(Session& session, GameCommand command) {
    Game& game = session.game;
    Preferences& preferences = session.preferences;
    BoardView& view = session.view;
    GameState& s = game.state;
    // The marks go while the mark map still fits the board, before the command moves tiles.
    if (menuOf(command) == GameMenu::Move && view.markState > 0) clearMarks(game, view);
    switch (command) {
        case GameCommand::New:
            if (!guardPasses(session)) return std::nullopt;
            // Resetting is enough here because the command is sure to leave this screen; Open
            // Board may stay and so uses clearMarks.
            if (view.markState > 0) resetMarks(view);
            return Screen::StartGame;
        case GameCommand::NewBoard:
            if (!guardPasses(session)) return std::nullopt;
            if (view.markState > 0) resetMarks(view);
            return Screen::MainMenu;
        case GameCommand::Open:
            if (!guardPasses(session)) return std::nullopt;
            // A loaded game goes to EnterGame and keeps its tiles, while a loaded board goes to
            // StartGame to be dealt. If nothing was opened, play goes on.
            if (openGame(session.buttons, session.menus, game, view, "", preferences.colourCount, preferences.level,
                         now()).done())
                return Screen::EnterGame;
            break;
        case GameCommand::OpenBoard:
            if (!guardPasses(session)) return std::nullopt;
            // The marks go from the screen too, should the player cancel.
            if (view.markState > 0) clearMarks(game, view);
            if (openBoard(session.buttons, game, "").done()) return Screen::StartGame;
            break;
        case GameCommand::Save:
            saveGame(session.buttons, game, s.file.currentFileName);
            break;
        case GameCommand::SaveAs:
            saveGame(session.buttons, game, "");
            break;
        case GameCommand::Editor:
            if (!guardPasses(session)) return std::nullopt;
            if (view.markState > 0) resetMarks(view);
            return Screen::Editor;
        case GameCommand::Exit:
            if (!guardPasses(session)) return std::nullopt;
            return Screen::Exit;
        case GameCommand::Undo:
            undoOne(game);
            break;
        case GameCommand::Redo:
            redoOne(game);
            break;
        case GameCommand::UndoAll:
            undoAll(game);
            break;
        case GameCommand::RedoAll:
            redoAll(game);
            break;
        case GameCommand::Preference:
            runPreferencesDialog(session.buttons, preferences);
            drawGameScreen(session.menus, game, view);
            break;
        case GameCommand::ShowAllMove:
            showAllMoves(game, view);
            break;
        case GameCommand::HighScore:
            // Other boards have no records to show, so the command does nothing there.
            if (s.setup.boardKind == BoardKind::builtIn) showHighScore(session.buttons, s);
            break;
        case GameCommand::Help:
            runHelpViewer();
            drawGameScreen(session.menus, game, view);
            break;
        case GameCommand::None:
            break;
    }
    return std::nullopt;
}

}  // namespace vorendal
