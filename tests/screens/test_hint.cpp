// The hint key on the game screen: the marks of a move that keeps the
// board solvable, played by a click, the messages when there is no move to
// show, the wait on the key and the budget of a position.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <sched.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/hint.h"
#include "app/session.h"
#include "display/board_view.h"
#include "files/game_file.h"
#include "solver/solver.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/harness.h"
#include "ui/mymo.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::textAt;
using testing::solvableByRules;

// Ten tiles on a hexagonal board: two of its seven first moves keep it
// solvable, the other five lose.
const std::vector<std::string> kTrapBoard = {"12533", "03405", "02060"};
constexpr int kHex = 1;

// A board with a move to make and no way down to one tile: the pair
// meets, the tile beyond the gap stays alone.
const std::vector<std::string> kHopeless = {"0110.01"};

// Six tiles with no way down unless a jump may make grey.
const std::vector<std::string> kGreyWay = {"03002", "00160", "00405"};
// Eight tiles: every first move that keeps them solvable while grey may be
// made leaves a position with no way down without grey.
const std::vector<std::string> kGreyFirst = {"06540", "40046", "40100"};

// The last of start's legal moves that keeps it solvable; from == to when
// there is none.
std::pair<Cell, Cell> solvableMove(const Game& start) {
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
std::vector<std::string> rowsOf(const Game& g) {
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
int64_t nodesToDecide(const Game& g) {
    SolverSearch s;
    startSearch(s, g);
    while (!searchFinished(s)) stepSearch(s, 1000);
    EXPECT_NE(searchResult(s), SearchResult::Undecided);
    return searchNodes(s);
}

// The cells that carry a mark.
std::vector<Cell> markedCells() {
    std::vector<Cell> cells;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c)
            if (session().view.markMap[r][c] != 0) cells.push_back({c, r});
    return cells;
}

// A CPU clock that moves half a second at each look.
std::atomic<int64_t> looks{0};
double halfSecondLooks() { return 0.5 * static_cast<double>(looks.fetch_add(1)); }

// Threads of this process in the idle scheduling class (at the idle
// priority on Windows).
int threadsInIdleClass() {
    int count = 0;
#ifdef _WIN32
    const HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (all == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    for (bool more = Thread32First(all, &t); more; more = Thread32Next(all, &t)) {
        if (t.th32OwnerProcessID != GetCurrentProcessId()) continue;
        const HANDLE h = OpenThread(THREAD_QUERY_INFORMATION, FALSE, t.th32ThreadID);
        if (!h) continue;
        count += GetThreadPriority(h) == THREAD_PRIORITY_IDLE;
        CloseHandle(h);
    }
    CloseHandle(all);
#else
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        const int policy = sched_getscheduler(std::stoi(task.path().filename().string()));
        count += policy == SCHED_IDLE;
    }
#endif
    return count;
}

bool thinking() {
    Session& s = session();
    return hintThinking(s.hintSearch, s.hintBudget, s.game);
}

// Script: until the search has decided or spent its share of thinking on
// the position on the board.
void settleThinking() {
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

TEST_F(Hint, HintsPlayedByClicksBringTheBoardDownToOneTile) {
    board(kTrapBoard);
    headless::settle();
    int losing = 0;
    headless::call([&] {
        ASSERT_TRUE(solvableByRules(session().game));
        for (const auto& [from, to] : testing::legalMoves(session().game)) {
            Game next = session().game;
            applyMove(next, from, to);
            losing += !solvableByRules(next);
        }
    });
    // Each round: "T", then a click on the marked landing cell; each
    // round queues the next once it has seen the board.
    int moves = 0;
    bool solved = false;
    std::function<void()> round = [&] {
        if (session().game.state.position.tileCount == 1) {
            solved = textAt(14, 34, 11) == "You did it!";
            headless::key(" ");
            return;
        }
        headless::key("T");
        headless::call([&] {
            const Cell to = checkHintMarks();
            clickCell(to);
            headless::settle();
            headless::call([&] {
                ++moves;
                EXPECT_EQ(session().view.markState, kNoMarks);
                EXPECT_TRUE(solvableByRules(session().game)) << "after move " << moves;
                if (moves < 20 && !::testing::Test::HasFailure()) round();
            });
        });
    };
    headless::call(round);
    testing::runScript();
    EXPECT_GE(losing, 3);
    EXPECT_GE(moves, 9);
    EXPECT_TRUE(solved);
    EXPECT_EQ(session().game.state.position.tileCount, 1);
    EXPECT_EQ(session().game.history.historyCount, moves);
}

TEST_F(Hint, TheSearchFollowsMovesUndoAndRedo) {
    // A move of the player's own that keeps the board solvable.
    const Game start = testing::drawnBoard(kTrapBoard, kHex);
    const auto [from, to] = solvableMove(start);
    ASSERT_FALSE(from == to);
    const auto hintKeepsItSolvable = [](int history) {
        headless::key("T");
        headless::call([=] {
            EXPECT_EQ(session().game.history.historyCount, history);
            const Cell landing = checkHintMarks();
            Game next = session().game;
            applyMove(next, session().view.selectedCell, landing);
            EXPECT_TRUE(solvableByRules(next)) << "after " << history << " moves";
        });
    };
    board(kTrapBoard);
    headless::settle();
    clickCell(from);
    clickCell(to);
    headless::settle();
    hintKeepsItSolvable(1);
    headless::arrow(kLeft);  // undo: the marks go, the first position again
    headless::settle();
    hintKeepsItSolvable(0);
    headless::call([&] { EXPECT_TRUE(session().game.board == start.board); });
    headless::arrow(kRight);  // redo
    headless::settle();
    hintKeepsItSolvable(1);
    testing::runScript();
}

// A board with a move left but no way down, then the same board stuck
// after its one move ("No more move."): both are lost, and T says so.
// A solved board needs no hint: T draws nothing there.
TEST_F(Hint, AHopelessOrStuckBoardSaysSoAndASolvedOneShowsNothing) {
    const auto screen = [] {
        const auto& px = platform::frame().pixels;
        return std::vector<uint8_t>(&px[0][0], &px[0][0] + sizeof px);
    };
    const auto saysNoSolution = [&](const char* where) {
        headless::call([=] { EXPECT_EQ(textAt(14, 29, 22), std::string(22, ' ')) << where; });
        headless::key("t");
        headless::call([=] {
            EXPECT_EQ(textAt(14, 29, 22), "No solution from here.") << where;
            EXPECT_EQ(markedCells().size(), 0u) << where;
        });
        headless::key(" ");
        headless::settle();
    };
    board(kHopeless);
    headless::settle();
    saysNoSolution("a move left");
    // The one move there is; then the game is stuck.
    headless::call([] { EXPECT_FALSE(session().game.state.progress.gameOver); });
    clickCell({2, 1});
    clickCell({4, 1});
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(14, 33, 13), "No more move."); });
    headless::key(" ");
    headless::settle();
    headless::call([] { EXPECT_TRUE(session().game.state.progress.gameOver); });
    saysNoSolution("stuck");
    // Two tiles, one jump: solved.
    board({"0110"});
    headless::settle();
    clickCell({2, 1});
    clickCell({4, 1});
    headless::settle();
    headless::call([] { EXPECT_EQ(textAt(14, 34, 11), "You did it!"); });
    headless::key(" ");
    headless::settle();
    std::vector<uint8_t> before;
    bool ended = false;
    headless::call([&] { before = screen(); });
    headless::key("T");
    headless::call([&] {
        EXPECT_EQ(session().game.state.position.tileCount, 1);
        EXPECT_TRUE(screen() == before) << "the key drew something on a solved game";
        EXPECT_EQ(markedCells().size(), 0u);
        ended = true;
    });
    testing::runScript();
    EXPECT_TRUE(ended);
}

// Each press of T goes on where the last stopped: with a press too short
// to decide the board, "No hint yet." until the presses together have
// visited what the search needs, then the move.
TEST_F(Hint, NoHintYetWhileTheSearchRunsThenTheMove) {
    const int64_t needed = nodesToDecide(testing::drawnBoard(kTrapBoard, kHex));
    ASSERT_GE(needed, 8);
    session().hintBudget.thinkNodes = 0;  // nothing while the player thinks
    session().hintBudget.pressNodes = needed / 4;
    board(kTrapBoard);
    headless::settle();
    int presses = 0, notYet = 0;
    bool marks = false;
    std::function<void()> round = [&] {
        ++presses;
        headless::key("T");
        headless::call([&] {
            if (markedCells().empty()) {
                notYet += textAt(14, 34, 12) == "No hint yet.";
                headless::key(" ");
                if (presses < 40) round();
                return;
            }
            marks = true;
            const Cell to = checkHintMarks();
            Game next = session().game;
            applyMove(next, session().view.selectedCell, to);
            EXPECT_TRUE(solvableByRules(next));
        });
    };
    headless::call(round);
    testing::runScript();
    EXPECT_TRUE(marks);
    // A press visits about `needed / 4` positions: at least four presses.
    EXPECT_GE(presses, 4);
    EXPECT_EQ(notYet, presses - 1);
}

// While the player thinks the search takes its share of the budget and
// rests; each press of T then goes on, every core at it, until the whole
// budget is spent: "No hint yet." before, "No hint found." after, and
// from then on. Counted in positions, and in CPU seconds on a clock that
// moves half a second at each look (each piece of work costs half a
// second), thinking on a thread of its own or in the idle passes where
// there are no threads.
TEST_F(Hint, TheBudgetOfAPositionThinkingAndPressesTogether) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    struct Case {
        const char* name;
        bool seconds;
        bool onThread;
    } cases[] = {
        {"positions, on a thread", false, true},
        {"positions, in idle passes", false, false},
        {"CPU seconds, on a thread", true, true},
        {"CPU seconds, in idle passes", true, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        looks = 0;
        session().hintBudget.onThread = c.onThread;
        session().hintBudget.pressNodes = 400;
        if (c.seconds) {
            // Two pieces of thinking; a press takes a few.
            session().hintBudget.cpuClock = halfSecondLooks;
            session().hintBudget.totalSeconds = 10;
            session().hintBudget.thinkSeconds = 1;
            session().hintBudget.totalNodes = int64_t{1} << 40;
        } else {
            session().hintBudget.totalNodes = 1000;
            session().hintBudget.thinkNodes = 400;
        }
        board(rowsOf(hard), hard.state.position.hexGrid);
        settleThinking();
        std::vector<std::string> said;
        int after = 0;  // presses once the budget was spent
        std::function<void()> round = [&] {
            headless::key("T");
            headless::call([&] {
                said.push_back(textAt(14, 33, 14));
                EXPECT_EQ(markedCells().size(), 0u);
                headless::key(" ");
                after += said.back() == "No hint found.";
                if (after < 2 && said.size() < 12) round();
            });
        };
        headless::call(round);
        testing::runScript();
        ASSERT_GE(said.size(), 3u);
        EXPECT_EQ(said[0], " No hint yet. ") << "thinking took more than its share";
        for (size_t k = 0; k + 2 < said.size(); ++k) EXPECT_EQ(said[k], " No hint yet. ") << "press " << k + 1;
        EXPECT_EQ(said[said.size() - 2], "No hint found.");
        EXPECT_EQ(said.back(), "No hint found.");
    }
}

// With no answer known, T waits for the search on every core and shows
// the move at once: no message to close first.
TEST_F(Hint, TheKeyWaitsForTheAnswer) {
    session().hintBudget.thinkNodes = 0;
    board(kTrapBoard);
    headless::settle();
    headless::key("T");
    headless::call([] {
        const Cell to = checkHintMarks();
        EXPECT_EQ(textAt(14, 34, 12), std::string(12, ' ')) << "a message over the board";
        Game next = session().game;
        applyMove(next, session().view.selectedCell, to);
        EXPECT_TRUE(solvableByRules(next));
    });
    testing::runScript();
}

// The thread that thinks while the player does runs in the idle class.
TEST_F(Hint, ThinkingTakesOnlyACoreNobodyElseWants) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    session().hintBudget.thinkNodes = 1000;
    board(rowsOf(hard), hard.state.position.hexGrid);
    settleThinking();  // the thread has thought, so it has taken its class
    int idle = -1;
    headless::call([&] { idle = threadsInIdleClass(); });
    testing::runScript();
    EXPECT_EQ(idle, 1);
    resetSession();
    EXPECT_EQ(threadsInIdleClass(), 0) << "the thread outlived its game";
}

TEST_F(Hint, TheMarksOutlastARedrawAndGoWithTheSelection) {
    fs::copy_file(fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP", dir / "VORENDAL.HLP");
    board(kTrapBoard);
    headless::settle();
    Cell to{0, 0};
    size_t landings = 0;
    headless::key("T");
    headless::call([&] { to = checkHintMarks(); });
    // The help viewer draws the game screen anew when it closes.
    headless::key("?");
    headless::call([] { EXPECT_EQ(textAt(3, 34, 13), "Vorendal Help"); });
    headless::key("\x1b");
    headless::call([&] {
        EXPECT_EQ(checkHintMarks(), to);
        // Deselected and selected again by clicks: an ordinary selection.
        const Cell from = session().view.selectedCell;
        clickCell(from);
        headless::call([&, from] {
            EXPECT_EQ(markedCells().size(), 0u);
            clickCell(from);
            headless::call([&, from] {
                for (const auto& [a, b] : testing::legalMoves(session().game)) landings += a == from;
                EXPECT_EQ(markedCells().size(), 1 + landings);
            });
        });
    });
    testing::runScript();
    EXPECT_FALSE(to == (Cell{0, 0}));
    EXPECT_GE(landings, 2u);
}

// A position the search gave up on leaves nothing spent for the next: a
// move or another game gets the whole budget again, in positions and in
// CPU seconds (on a clock that moves half a second at each look). Two positions are given up on in turn before the one that needs
// the whole budget, so that no share of it is passed on either.
TEST_F(Hint, EveryNewPositionGetsTheWholeBudget) {
    // The player's move: the one after which the search decides soonest.
    const Game trap = testing::drawnBoard(kTrapBoard, kHex);
    const int64_t trapNodes = nodesToDecide(trap);
    Cell from, to;
    int64_t fewest = trapNodes;
    for (const auto& [a, b] : testing::legalMoves(trap)) {
        Game next = trap;
        applyMove(next, a, b);
        if (const int64_t n = nodesToDecide(next); n < fewest) {
            fewest = n;
            from = a;
            to = b;
        }
    }
    // A budget that decides the position after the move but not the one before.
    const int64_t budget = fewest + 1;
    ASSERT_LT(budget, trapNodes);
    Game after = trap;
    applyMove(after, from, to);
    // Boards the search cannot decide in a few thousand positions.
    const Game hard = testing::newGame(15, 6, 5, 2000.0), hardSquare = testing::newGame(30, 6, 5, 3000.0);

    struct Case {
        const char* name;
        bool seconds;  // the budget in seconds, else in positions
        bool byMove;   // the player's move, else another game
    } cases[] = {
        {"positions, a move", false, true},
        {"positions, another game", false, false},
        {"seconds, another game", true, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        if (c.seconds) {
            // Pieces of thinking of a hundred positions, each costing half
            // a second: twice the pieces the position after the move needs.
            session().hintBudget.cpuClock = halfSecondLooks;
            session().hintBudget.pieceNodes = 100;
            session().hintBudget.totalSeconds = session().hintBudget.thinkSeconds = 0.5 * static_cast<double>(2 * (budget / 100 + 1));
        } else {
            session().hintBudget.totalNodes = budget;
        }
        int gaveUp = 0;
        const auto givenUp = [&](const Game& g) {
            board(rowsOf(g), g.state.position.hexGrid);
            settleThinking();
            headless::key("T");
            headless::call([&] { gaveUp += textAt(14, 33, 14) == "No hint found."; });
            headless::key(" ");
        };
        givenUp(hard);
        givenUp(c.seconds ? hardSquare : trap);
        if (c.byMove) {
            clickCell(from);
            clickCell(to);
        } else {
            board(rowsOf(after));
        }
        headless::settle();
        headless::key("T");
        headless::call([&] {
            EXPECT_EQ(rowsOf(session().game), rowsOf(after));
            expectTheRightAnswer(c.name);
        });
        testing::runScript();
        EXPECT_EQ(gaveUp, 2);
    }
}

// The colour limit is part of the position: the same cells under another
// limit are searched afresh, and a known line of moves is kept only under
// the limit it was found with.
TEST_F(Hint, TheSameCellsUnderAnotherColourLimitAreANewSearch) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int firstLimit, secondLimit;
        bool afterHint;  // the second board holds the cells after the hinted move
    } cases[] = {
        {"grey admitted, then not", kGreyWay, 7, 6, false},
        {"grey not admitted, then admitted", kGreyWay, 6, 7, false},
        {"after the hinted move, grey no longer admitted", kGreyFirst, 7, 6, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) freshRun();
        first = false;
        board(c.rows, kHex, c.firstLimit);
        headless::settle();
        headless::key("T");
        headless::call([&] {
            expectTheRightAnswer("first limit");
            std::vector<std::string> rows = c.rows;
            if (c.afterHint) {
                Game next = session().game;
                applyMove(next, session().view.selectedCell, checkHintMarks());
                rows = rowsOf(next);
            }
            // The answer under the first limit would be wrong under the second.
            ASSERT_NE(solvableByRules(testing::drawnBoard(rows, kHex, c.firstLimit)),
                      solvableByRules(testing::drawnBoard(rows, kHex, c.secondLimit)));
            // The key at once: the first idle pass on the new board has to
            // leave the old line behind; a small board is decided there.
            board(rows, kHex, c.secondLimit);
            headless::key("T");
            headless::call([] { expectTheRightAnswer("second limit"); });
        });
        testing::runScript();
    }
}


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
};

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
    session().hintBudget.dealToo = true;
    session().hintBudget.windowCpu = 0;
    board({"0110100"});
    headless::settle();
    clickCell({3, 1});
    clickCell({1, 1});
    headless::settle();
    headless::call([] {
        EXPECT_EQ(textAt(14, 33, 13), "No more move.");
        EXPECT_TRUE(session().hintSearch.record.positions.empty());
    });
    headless::key(" ");
    headless::settle();
    bool asked = false;
    headless::key("T");
    headless::call([&] {
        asked = question() == expectedQuestion("No solution from here.", 1);
        EXPECT_EQ(question(), expectedQuestion("No solution from here.", 1));
    });
    headless::key("n");
    testing::runScript();
    EXPECT_TRUE(asked);
}

std::atomic<int64_t> wallSecond{1000};
double settableWall() { return static_cast<double>(wallSecond.load()); }

// The quiet limit: thinking takes at most windowCpu CPU seconds in any
// windowSeconds of the wall clock, whatever share a position has, and
// goes on once the window has moved past it. On a clock that moves half a
// second at each look (two looks a piece of thinking) and a wall clock of
// the test's own.
TEST_F(WayBack, AtMostTheQuietLimitInAnyWindow) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    looks = 0;
    wallSecond = 1000;
    HintBudget& b = session().hintBudget;
    b.dealToo = true;
    b.cpuClock = halfSecondLooks;
    b.wallClock = settableWall;
    b.thinkSeconds = b.totalSeconds = 1000;
    b.windowCpu = 2;  // four pieces
    b.windowSeconds = 30;
    board(rowsOf(hard), hard.state.position.hexGrid);
    headless::settle();
    // Script: until `looks` has reached `n`; then a while to see it stay.
    const auto looksReach = [](int64_t n) {
        headless::call([n] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (looks.load() < n && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_GE(looks.load(), n);
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            EXPECT_EQ(looks.load(), n) << "thinking past the quiet limit";
        });
    };
    looksReach(8);
    headless::call([] { wallSecond = 1029; });  // the first second is still in the window
    looksReach(8);
    headless::call([] { wallSecond = 1030; });
    looksReach(16);
    bool ended = false;
    headless::call([&] {
        EXPECT_TRUE(thinking());
        ended = true;
    });
    testing::runScript();
    EXPECT_TRUE(ended);
}

// The whole program's CPU clock: the rest of the game uses as much as the
// thinking does (a second at each look, the thinking half of it).
double programLooks() { return static_cast<double>(looks.load()); }

// The quiet limit counts the whole program: CPU the rest of the game uses
// in the window leaves the thinking that much less: two pieces of
// thinking where it alone would have four.
TEST_F(WayBack, TheQuietLimitCountsTheWholeProgram) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    looks = 0;
    wallSecond = 1000;
    HintBudget& b = session().hintBudget;
    b.dealToo = true;
    b.cpuClock = halfSecondLooks;
    b.programClock = programLooks;
    b.wallClock = settableWall;
    b.thinkSeconds = b.totalSeconds = 1000;
    b.windowCpu = 2;  // four pieces of thinking alone
    b.windowSeconds = 30;
    board(rowsOf(hard), hard.state.position.hexGrid);
    int64_t seen = -1;
    headless::call([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (looks.load() < 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        seen = looks.load();
    });
    testing::runScript();
    EXPECT_EQ(seen, 4) << "thinking past the quiet limit of the whole program";
}

}  // namespace
}  // namespace vorendal
