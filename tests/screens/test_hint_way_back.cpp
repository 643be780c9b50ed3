// The hint's way back: on a board that can no longer be solved, T asks
// whether to go back to where it still could, as far as the record of the
// search knows, the deal included; "Yes" goes back as "Undo" does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/game_file.h"
#include "platform/headless.h"
#include "tests/screens/hint_play.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using testing::kHex;
using testing::kHopeless;
using testing::kTrapBoard;
using testing::markedCells;
using testing::nodesToDecide;
using testing::settleThinking;
using testing::solvableByRules;
using testing::solvableMove;
using testing::textAt;
using testing::WayBack;

// From a deal with a known way down: two of the hint's moves, two losing
// jumps, T. "Yes" goes back two moves as "Undo" does, to the position
// before the losing jumps, with the hint's marks there; "Redo" plays them
// again. "No" leaves the board, the history and the marks as they were.
TEST_F(WayBack, TheQuestionAndItsTwoAnswers) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        if (!yes) freshRun();
        session().hintBudget.thinkNodes = 0;  // what is known comes from the presses
        board(kTrapBoard);
        headless::settle();
        Steps steps;
        std::vector<Board> before;
        Game lost;
        bool asked = false, answered = false;
        hintPlayed(steps);
        hintPlayed(steps);
        jumpPlayed(steps, before, true);
        jumpPlayed(steps, before, false);
        steps.push_back([&] {
            ASSERT_EQ(before.size(), 2u);
            EXPECT_EQ(session().game.history.historyCount, 4);
            EXPECT_FALSE(solvableByRules(session().game));
            lost = session().game;
            EXPECT_EQ(question(), noQuestion());
            headless::key("T");
        });
        steps.push_back([&] {
            // The way back is known: offered at once, the position undecided.
            asked = question() == expectedQuestion("No hint yet.", 2);
            EXPECT_EQ(question(), expectedQuestion("No hint yet.", 2));
            yes ? clickYes() : clickNo();
        });
        steps.push_back([&] {
            const Game& g = session().game;
            EXPECT_EQ(question(), noQuestion()) << "the question stayed on the screen";
            if (!yes) {
                EXPECT_TRUE(g.board == lost.board);
                EXPECT_EQ(g.history.historyCount, 4);
                EXPECT_EQ(g.history.redoCount, 0);
                EXPECT_EQ(markedCells().size(), 0u);
                answered = true;
                return;
            }
            EXPECT_TRUE(g.board == before[0]) << "not the position before the losing jumps";
            EXPECT_EQ(g.history.historyCount, 2);
            EXPECT_EQ(g.history.redoCount, 2);
            EXPECT_EQ(textAt(12, 67, 5), "   2 ") << "the move count";
            const Cell to = checkHintMarks();
            Game next = g;
            applyMove(next, session().view.selectedCell, to);
            EXPECT_TRUE(solvableByRules(next));
            headless::arrow(kRight);
            headless::arrow(kRight);
        });
        if (yes)
            steps.push_back([&] {
                EXPECT_TRUE(session().game.board == lost.board) << "redo did not play the jumps again";
                EXPECT_EQ(session().game.history.historyCount, 4);
                EXPECT_EQ(markedCells().size(), 0u);
                answered = true;
            });
        inTurn(steps);
        testing::runScript();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(answered);
    }
}

// What is known stays true for a game saved and opened again, and on the
// stuck board that losing jumps end in.
TEST_F(WayBack, AnOpenedGameAndAStuckBoard) {
    session().hintBudget.thinkNodes = 0;
    // The trap board moved into the shape of the grid, as a saved game must be.
    board({"..12533", "..03405", "..02060"});
    headless::settle();
    Steps steps;
    std::vector<Board> before;
    bool opened = false, stuck = false;
    hintPlayed(steps);
    jumpPlayed(steps, before, true);
    // Saved, another board, the saved game opened again.
    steps.push_back([] {
        Game saved = session().game;
        saved.state.file.customBoardName = "TRAP";
        testing::writeBytes("WAY.TGM", savedGameText(saved));
        testing::installBoard(kHex, kHopeless);
    });
    steps.push_back([] { headless::type("o"); });
    steps.push_back([] {
        EXPECT_EQ(textAt(13, 25, 10), "Open game:");
        headless::type("WAY");
        headless::key("\r");
    });
    steps.push_back([] {
headless::key("T"); });
    steps.push_back([&] {
        EXPECT_EQ(session().game.history.historyCount, 2);
        opened = question() == expectedQuestion("No hint yet.", 1);
        EXPECT_EQ(question(), expectedQuestion("No hint yet.", 1));
        headless::key("\x1b");  // Escape: no
    });
    // Jumps until the board is stuck, then T there.
    for (int k = 0; k < 12; ++k)
        steps.push_back([] {
            if (textAt(14, 33, 13) == "No more move.") return headless::key(" ");
            const auto moves = testing::legalMoves(session().game);
            if (moves.empty()) return;
            clickCell(moves.front().first);
            clickCell(moves.front().second);
        });
    steps.push_back([] { headless::key("T"); });
    steps.push_back([&] {
        const int moves = session().game.history.historyCount;
        EXPECT_TRUE(session().game.state.progress.gameOver);
        EXPECT_GT(moves, 2);
        stuck = question() == expectedQuestion("No solution from here.", moves - 1);
        EXPECT_EQ(question(), expectedQuestion("No solution from here.", moves - 1));
        headless::key("n");
    });
    steps.push_back([] { EXPECT_EQ(question(), noQuestion()); });
    inTurn(steps);
    testing::runScript();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stuck);
}

// Only the positions before the one on the board lead back: with the
// position known to be solvable undone (a redo now) and the deal not
// decided, T says what it says today; the redo brings the marks back.
TEST_F(WayBack, NotToAPositionUndonePast) {
    session().hintBudget.thinkNodes = 0;
    const Game start = testing::drawnBoard(kTrapBoard, kHex);
    const auto [from, to] = solvableMove(start);
    ASSERT_FALSE(from == to);
    board(kTrapBoard);
    headless::settle();
    Steps steps;
    bool said = false, marks = false;
    steps.push_back([&] {
        clickCell(from);
        clickCell(to);
    });
    hintPlayed(steps);  // the way down from the position after that move is known
    steps.push_back([] {
        headless::arrow(kLeft);
        headless::arrow(kLeft);
    });
    steps.push_back([] {
        EXPECT_EQ(session().game.history.historyCount, 0);
        EXPECT_EQ(session().game.history.redoCount, 2);
        EXPECT_FALSE(knownSolvable(session().hintSearch.record, session().game.board, kHex, 6));
        session().hintBudget.pressNodes = 1;  // the deal stays undecided
        headless::key("T");
    });
    steps.push_back([&] {
        said = textAt(14, 34, 12) == "No hint yet.";
        EXPECT_EQ(textAt(14, 34, 12), "No hint yet.");
        EXPECT_EQ(question(), noQuestion().replace(35 + 10, 12, "No hint yet.")) << "a question";
        headless::key(" ");
    });
    steps.push_back([] { headless::arrow(kRight); });
    steps.push_back([] { headless::key("T"); });
    steps.push_back([&] {
        checkHintMarks();
        marks = !markedCells().empty();
    });
    inTurn(steps);
    testing::runScript();
    EXPECT_TRUE(said);
    EXPECT_TRUE(marks);
}

// While the player thinks the deal is searched on past the share of a
// position until it is decided: T then has the answer without a press.
TEST_F(WayBack, TheDealIsSearchedOnUntilDecided) {
    const int64_t needed = nodesToDecide(testing::drawnBoard(kTrapBoard, kHex));
    ASSERT_GE(needed, 8);
    session().hintBudget.dealToo = true;
    session().hintBudget.thinkNodes = needed / 4;  // the position's share decides nothing
    session().hintBudget.pieceNodes = 1;
    session().hintBudget.pressNodes = 0;  // and T adds nothing
    board(kTrapBoard);
    settleThinking();
    bool marks = false;
    headless::key("T");
    headless::call([&] {
        EXPECT_TRUE(knownSolvable(session().hintSearch.record, session().game.board, kHex, 6));
        EXPECT_EQ(textAt(14, 34, 12), std::string(12, ' ')) << "a message";
        const Cell to = checkHintMarks();
        Game next = session().game;
        applyMove(next, session().view.selectedCell, to);
        EXPECT_TRUE(solvableByRules(next));
        marks = true;
    });
    testing::runScript();
    EXPECT_TRUE(marks);
}

// A losing jump from the deal with nothing known: the deal is searched
// while the player thinks, and T on the lost board leads back to it; on a
// board the jump left stuck as well.
TEST_F(WayBack, BackToTheDealSearchedMeanwhile) {
    const struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool stuck;
    } cases[] = {{"lost", kTrapBoard, false}, {"stuck", {"0110100"}, true}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        session().hintBudget.thinkNodes = 0;  // nothing on the position itself
        const Game start = testing::drawnBoard(c.rows, kHex);
        Cell from, to;
        for (const auto& [a, b] : testing::legalMoves(start)) {
            Game next = start;
            applyMove(next, a, b);
            if (!solvableByRules(next) && testing::legalMoves(next).empty() == c.stuck) {
                from = a;
                to = b;
            }
        }
        ASSERT_FALSE(from == to);
        board(c.rows);
        headless::settle();
        // The deal undecided until the jump; the search of the deal from then on.
        headless::call([] {
            EXPECT_FALSE(knownSolvable(session().hintSearch.record, session().game.board, kHex, 6));
            session().hintBudget.dealToo = true;
        });
        clickCell(from);
        clickCell(to);
        headless::settle();
        if (c.stuck) {
            headless::call([] { EXPECT_EQ(textAt(14, 33, 13), "No more move."); });
            headless::key(" ");
        }
        settleThinking();
        bool asked = false, back = false;
        headless::key("T");
        // A stuck board is lost; on the other the way back comes at once.
        const char* verdict = c.stuck ? "No solution from here." : "No hint yet.";
        headless::call([&] {
            asked = question() == expectedQuestion(verdict, 1);
            EXPECT_EQ(question(), expectedQuestion(verdict, 1));
        });
        headless::key("\r");  // Enter: yes
        headless::settle();
        headless::call([&] {
            EXPECT_TRUE(session().game.board == start.board);
            EXPECT_EQ(session().game.history.redoCount, 1);
            EXPECT_FALSE(session().game.state.progress.gameOver);
            checkHintMarks();
            back = markedCells().size() == 2;
        });
        testing::runScript();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(back);
    }
}

// With no thinking meanwhile (a quiet limit of nothing), the press of T on
// a stuck board searches the deal: the question at once.
TEST_F(WayBack, TheKeySearchesTheDealToo) {
    bool asked = false;
    askedOnAStuckDeal(asked, true);
    headless::key("n");
    testing::runScript();
    EXPECT_TRUE(asked);
}

// The question's keys: Enter, Ctrl+C and Y go back to the deal, Escape
// and N leave the stuck board as it is.
TEST_F(WayBack, TheQuestionIsAnsweredByKeys) {
    bool first = true;
    for (const auto& k : testing::kYesNoKeys) {
        SCOPED_TRACE(k.name);
        if (!first) freshRun();
        first = false;
        bool asked = false, answered = false;
        askedOnAStuckDeal(asked, false);
        headless::key(k.key);
        headless::settle();
        headless::call([&] {
            EXPECT_EQ(question(), noQuestion());
            EXPECT_EQ(session().game.history.historyCount, k.yes ? 0 : 1);
            EXPECT_EQ(session().game.history.redoCount, k.yes ? 1 : 0);
            EXPECT_EQ(session().game.state.progress.gameOver, !k.yes);
            answered = true;
        });
        testing::runScript();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(answered);
    }
}

}  // namespace
// A tile selected on the lost board before T, its landing cells dotted:
// after "Yes" only the hint's two marks are left, none of the dots the
// selection had where its tile cannot land any more.
TEST_F(WayBack, ASelectionMadeBeforeTheKeyLeavesNoDots) {
    session().hintBudget.thinkNodes = 0;
    board(kTrapBoard);
    headless::settle();
    Steps steps;
    std::vector<Board> before;
    std::vector<Cell> stale;  // the selection's dots the way back leaves no landing of
    size_t dots = 0, looked = 0;
    bool checked = false;
    hintPlayed(steps);
    hintPlayed(steps);
    jumpPlayed(steps, before, true);
    steps.push_back([&] {
        ASSERT_EQ(before.size(), 1u);
        const Game& lost = session().game;
        Game back = lost;
        back.board = before[0];
        const auto landings = [](const Game& g, Cell from) {
            std::vector<Cell> cells;
            for (const auto& [a, b] : testing::legalMoves(g))
                if (a == from) cells.push_back(b);
            return cells;
        };
        // A tile whose dots the way back neither keeps nor draws over.
        for (Cell from : testing::tileCells(lost)) {
            const std::vector<Cell> now = landings(lost, from), then = landings(back, from);
            stale.clear();
            for (Cell c : now)
                if (std::find(then.begin(), then.end(), c) == then.end() && lost.board.at(c) == back.board.at(c))
                    stale.push_back(c);
            if (stale.empty()) continue;
            dots = now.size();
            clickCell(from);
            return;
        }
        ADD_FAILURE() << "no tile to select";
    });
    steps.push_back([&] {
        EXPECT_EQ(session().view.markState, kSelection);
        EXPECT_EQ(markedCells().size(), 1 + dots);
        headless::key("T");
    });
    steps.push_back([&] {
        // The way back is known: offered at once, the position undecided.
        EXPECT_EQ(question(), expectedQuestion("No hint yet.", 1));
        clickYes();
    });
    steps.push_back([&] {
        EXPECT_TRUE(session().game.board == before[0]);
        checkHintMarks();
        // Every dot the selection had where no hint's mark can be now.
        const Cell from = session().view.selectedCell;
        for (Cell c : stale) {
            if (c == from) continue;
            bool landing = false;
            for (const auto& [a, b] : testing::legalMoves(session().game)) landing |= a == from && b == c;
            if (landing) continue;
            const Pixel p = cellToPixel(kHex, c);
            EXPECT_NE(testing::pixel(p.x + 13, p.y + 13), 0) << "a dot left on " << c.col << "," << c.row;
            ++looked;
        }
        checked = true;
    });
    inTurn(steps);
    testing::runScript();
    EXPECT_TRUE(checked);
    EXPECT_GT(looked, 0u);
}

}  // namespace vorendal
