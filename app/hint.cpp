#include "app/hint.h"

#include <optional>
#include <string>

#include "app/board_moves.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/board_words.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

namespace {

const char* verdictText(HintAnswer a) {
    switch (a) {
        case HintAnswer::Hopeless: return "No solution from here.";
        case HintAnswer::NotYet: return "No hint yet.";
        case HintAnswer::NotFound: return "No hint found.";
        case HintAnswer::Move: break;
    }
    return "";
}

// The verdict, how far back the board could still be solved, and whether
// to go back there. True for going back.
bool askGoBack(ButtonTable& table, HintAnswer verdict, int back) {
    const std::string question = std::string(verdictText(verdict)) + "\n" + std::to_string(back) +
                                 (back == 1 ? " move" : " moves") + " back it can be solved.\nGo back?";
    return askYesOrNo(table, question);
}

// The hint's marks: the tile of the move selected, its landing cell marked.
void showMarks(const Game& game, BoardView& view, const Jump& move) {
    if (view.markState != kNoMarks) clearMarks(game, view);
    view.selectedCell = move.from;
    view.markState = kSelection;
    drawMark(game, view, move.from);
    drawMark(game, view, move.to);
    platform::announce("move the " + cellHolds(game.board.at(move.from)) + " at " + cellPlace(move.from) + " to " +
                       cellPlace(move.to));
}

}  // namespace

void showHint(Session& session) {
    HintSearch& h = session.hintSearch;
    Game& game = session.game;
    BoardView& view = session.view;
    // A solved board needs no hint.
    if (game.state.progress.gameOver && game.state.position.tileCount <= 1) return;
    HintAnswer answer = HintAnswer::Hopeless;  // a stuck board is lost
    Jump move{};
    int back = 0;
    const double start = platform::timeOfDay();
    // A press that thinks says so, the screen still meanwhile.
    std::optional<SavedArea> notice;
    const auto thinking = [&notice] {
        if (notice) return;
        notice.emplace(kMessageArea);
        drawNotice("Thinking...");
        platform::presentNow();
    };
    const HintPosition p = positionNow(game, session.hintBudget);
    withSearch(h, p, [&] {
        back = movesBackToSolvable(h.record, game);
        if (!game.state.progress.gameOver) answer = pressAndAnswer(h, p, move, back, thinking);
        if (answer == HintAnswer::Move) return;
        if (back == 0) pressOnDeal(h, p, start, thinking);
        back = movesBackToSolvable(h.record, game);
    });
    notice.reset();
    if (answer == HintAnswer::Move) return showMarks(game, view, move);
    if (back == 0) return showMessage(verdictText(answer));
    if (!askGoBack(session.buttons, answer, back)) return;
    // Back as "Undo" goes, so that "Redo" replays the moves; there the
    // record knows the way on.
    if (view.markState != kNoMarks) clearMarks(game, view);
    for (int k = 0; k < back; ++k) undoOne(game);
    bool known = false;
    const HintPosition there = positionNow(game, session.hintBudget);
    withSearch(h, there, [&] { known = knownMove(h, there, move); });
    if (known) showMarks(game, view, move);
}

}  // namespace vorendal
