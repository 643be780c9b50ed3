// What the tests of the hint key share: small boards, the cells that
// carry a mark, a wait for the thinking to rest, and a game screen with a
// board of the test's own, the hint's marks checked as a player sees them;
// for the way back, steps in turn and the question as the box shows it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/hint.h"
#include "app/session.h"
#include "display/board_view.h"
#include "platform/headless.h"
#include "solver/solver.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/harness.h"

namespace vorendal::testing {

// Ten tiles on a hexagonal board: two of its seven first moves keep it
// solvable, the other five lose.
inline const std::vector<std::string> kTrapBoard = {"12533", "03405", "02060"};
constexpr int kHex = 1;

// A board with a move to make and no way down to one tile: the pair
// meets, the tile beyond the gap stays alone.
inline const std::vector<std::string> kHopeless = {"0110.01"};

// The last of start's legal moves that keeps it solvable; from == to when
// there is none.
inline std::pair<Cell, Cell> solvableMove(const Game& start) {
    Cell from, to;
    for (const auto& [a, b] : testing::legalMoves(start)) {
        Game next = start;
        applyMove(next, a, b);
        if (solvableByRules(next)) {
            from = a;
            to = b;
        }
    }
    return {from, to};
}

// The board of g as drawnBoard draws it.
inline std::vector<std::string> rowsOf(const Game& g) {
    std::vector<std::string> rows;
    for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r) {
        std::string row;
        for (int c = 1; c <= 17; ++c) {  // the cell columns
            const int code = g.board.at(c, r);
            row += code == kNoCell ? '.' : static_cast<char>('0' + code);
        }
        rows.push_back(row);
    }
    return rows;
}

// Positions a fresh search visits before it decides g.
inline int64_t nodesToDecide(const Game& g) {
    SolverSearch s;
    startSearch(s, g);
    while (!searchFinished(s)) stepSearch(s, 1000);
    EXPECT_NE(searchResult(s), SearchResult::Undecided);
    return searchNodes(s);
}

// The cells that carry a mark.
inline std::vector<Cell> markedCells() {
    std::vector<Cell> cells;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c)
            if (session().view.markMap[r][c] != 0) cells.push_back({c, r});
    return cells;
}

inline bool thinking() {
    Session& s = session();
    return hintThinking(s.hintSearch, s.hintBudget, s.game);
}

// Script: until the search has decided or spent its share of thinking on
// the position on the board.
inline void settleThinking() {
    headless::settle();
    headless::call([] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (thinking() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(thinking()) << "still thinking after a minute";
    });
}

class Hint : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
        testing::continuePastTitle();
        // The deal searched on past the position's share is tried on its own.
        session().hintBudget.dealToo = false;
    }
    static void board(std::vector<std::string> rows, int hex = kHex, int colourLimit = 6) {
        headless::call([=] { testing::installBoard(hex, rows, colourLimit); });
    }
    static void freshRun() {
        headless::reset();
        resetSession();
        testing::continuePastTitle();
        session().hintBudget.dealToo = false;
    }
    static void clickCell(Cell c) {
        const auto p = testing::cellCentre(kHex, c);
        headless::click(p.x, p.y);
    }
    // The marks the hint shows: the selected tile and one landing cell,
    // drawn as a selection draws them, on a legal jump. The landing cell.
    static Cell checkHintMarks() {
        EXPECT_EQ(session().view.markState, kSelection);
        const std::vector<Cell> marked = markedCells();
        EXPECT_EQ(marked.size(), 2u);
        const Cell from = session().view.selectedCell;
        Cell to = from;
        for (Cell c : marked)
            if (!(c == from)) to = c;
        EXPECT_EQ(session().view.markMap[from.row][from.col], kSelection);
        for (Cell c : {from, to}) {
            const Pixel p = cellToPixel(kHex, c);
            EXPECT_EQ(testing::pixel(p.x + 13, p.y + 13), 0) << "mark on " << c.col << "," << c.row;
        }
        bool legal = false;
        for (const auto& [a, b] : testing::legalMoves(session().game))
            if (a == from && b == to) legal = true;
        EXPECT_TRUE(legal) << from.col << "," << from.row << " to " << to.col << "," << to.row;
        return to;
    }
    // What the key shows must be right for the position and colour limit
    // on the board: a move that keeps it solvable, or "No solution from
    // here." when there is none (then a key closes the message).
    static void expectTheRightAnswer(const std::string& where) {
        SCOPED_TRACE(where);
        if (solvableByRules(session().game)) {
            const Cell to = checkHintMarks();
            Game next = session().game;
            applyMove(next, session().view.selectedCell, to);
            EXPECT_TRUE(solvableByRules(next));
            return;
        }
        EXPECT_EQ(textAt(14, 29, 22), "No solution from here.");
        EXPECT_EQ(markedCells().size(), 0u);
        headless::key(" ");
    }
};

// The way back: once the search has found a way down, a losing jump and T
// give the verdict as a question, how far back the board could still be
// solved and whether to go back there.
class WayBack : public Hint {
protected:
    using Steps = std::vector<std::function<void()>>;
    // Runs the steps in turn inside the game, each once the input the one
    // before queued has been taken and the game has settled.
    static void inTurn(const Steps& steps, size_t i = 0) {
        if (i >= steps.size()) return;
        headless::call([&steps, i] {
            steps[i]();
            headless::settle();
            inTurn(steps, i + 1);
        });
    }
    // The question's three lines, as the box shows them.
    static std::string question() { return textAt(13, 24, 34) + "|" + textAt(14, 24, 34) + "|" + textAt(15, 24, 34); }
    static std::string noQuestion() { return std::string(34, ' ') + "|" + std::string(34, ' ') + "|" + std::string(34, ' '); }
    static std::string expectedQuestion(const std::string& verdict, int back) {
        const auto line = [](const std::string& t) { return t + std::string(34 - t.size(), ' '); };
        return line(verdict) + "|" + line(std::to_string(back) + (back == 1 ? " move" : " moves") + " back it can be solved.") +
               "|" + line("Go back?");
    }
    static void clickYes() { headless::click(415, 262); }
    static void clickNo() { headless::click(223, 262); }
    // Steps: T, then a click on the marked landing cell.
    static void hintPlayed(Steps& steps) {
        steps.push_back([] { headless::key("T"); });
        steps.push_back([] { clickCell(checkHintMarks()); });
    }
    // A step: a jump that loses the board from a position that can be
    // solved (`fromSolvable`), or any jump; the board before it is kept.
    static void jumpPlayed(Steps& steps, std::vector<Board>& before, bool fromSolvable) {
        steps.push_back([&before, fromSolvable] {
            const Game& g = session().game;
            for (const auto& [a, b] : testing::legalMoves(g)) {
                Game next = g;
                applyMove(next, a, b);
                if (fromSolvable && solvableByRules(next)) continue;
                before.push_back(g.board);
                clickCell(a);
                clickCell(b);
                return;
            }
            ADD_FAILURE() << "no such jump";
        });
    }
    // Script: a stuck board one jump from its deal, with no thinking
    // meanwhile (a quiet limit of nothing), its "No more move." closed;
    // then T, whose question must lead back to the deal (`asked`). With
    // `nothingKnown` the record must still be empty while "No more move."
    // shows.
    static void askedOnAStuckDeal(bool& asked, bool nothingKnown) {
        session().hintBudget.dealToo = true;
        session().hintBudget.windowCpu = 0;
        board({"0110100"});
        headless::settle();
        clickCell({3, 1});
        clickCell({1, 1});
        headless::settle();
        headless::call([nothingKnown] {
            EXPECT_EQ(textAt(14, 33, 13), "No more move.");
            if (nothingKnown) {
                // Nothing thought about the deal (the stuck board may be
                // known lost already: that takes no thinking).
                const Game& g = session().game;
                ASSERT_FALSE(earlierBoards(g).empty());
                EXPECT_EQ(knownPosition(session().hintSearch.record, earlierBoards(g).back(),
                                        g.state.position.hexGrid, g.state.position.colourLimit),
                          nullptr);
            }
        });
        headless::key(" ");
        headless::settle();
        headless::key("T");
        headless::call([&asked] {
            asked = question() == expectedQuestion("No solution from here.", 1);
            EXPECT_EQ(question(), expectedQuestion("No solution from here.", 1));
        });
    }
};

}  // namespace vorendal::testing
