// Move history: undo, redo and the stores behind them.
#include <gtest/gtest.h>

#include <random>

#include "model/history.h"
#include "model/rules.h"
#include "model_fixtures.h"

namespace vorendal {
namespace {

using testing::drawnBoard;
using testing::expectTileListMatches;
using testing::legalMoves;
using testing::newGame;

// One kind of jump along a single row. The change in tiles is counted from after the move to after
// the undo, so it is never negative in these cases.
struct UndoCase {
    const char* what;
    std::string row;  // moving tile, jumped cell, landing cell
    int tileChange;   // of the undo
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of UndoCase. Failures
// then show the description of the case instead of the struct's bytes.
void PrintTo(const UndoCase& k, std::ostream* os) { *os << k.what; }

class UndoOf : public ::testing::TestWithParam<UndoCase> {};

// Makes one jump and takes it back, then compares the result with a copy from before the move. The
// tile in the second row takes no part, which shows whether the tile list keeps its other entries
// when tiles leave and return.
TEST_P(UndoOf, PutsTheThreeCellsBack) {
    const UndoCase& k = GetParam();
    Game g = drawnBoard({k.row, "1"}, 1, 7);  // a bystander tile on the list
    const Game start = g;
    const MoveRecord made = applyMove(g, {1, 1}, {3, 1});
    const int tilesAfterMove = g.state.position.tileCount;
    // Raised by hand so that the check below proves the undo lowers it; moves worked out for the
    // old position do not hold once the tiles are back.
    g.state.position.possibleReady = true;

    const MoveRecord undone = undoMove(g, 0);
    EXPECT_EQ(undone, made);
    EXPECT_EQ(g.board, start.board);
    EXPECT_EQ(g.state.position.tileCount - tilesAfterMove, k.tileChange);
    expectTileListMatches(g);
    EXPECT_EQ(g.history.historyCount, 0);
    EXPECT_EQ(g.state.progress.moveCount, 0);
    EXPECT_TRUE(g.state.file.gameChanged);
    EXPECT_FALSE(g.state.position.possibleReady);
    ASSERT_EQ(g.history.redoCount, 1);
    // The first record goes to slot 1, and the count doubles as the index of the newest one. The
    // fields are source column, landing column, source row, landing row.
    EXPECT_EQ(g.history.redos[1], (RedoRecord{1, 3, 1, 1}));
}

// The jumping tile is there before and after, so the change comes from the other two cells. One
// tile returns if the jumped one had vanished, and one more if the landing cell had held a tile:
// "135" goes from three tiles to one and gets two back, while "120" keeps two throughout.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoOf,
    ::testing::Values(UndoCase{"landing empty, jumped tile vanished", "110", 1},
                      UndoCase{"landing empty, jumped tile stays", "120", 0},
                      UndoCase{"landing on a tile, jumped tile vanished", "135", 2},
                      UndoCase{"landing on a tile, jumped tile stays", "121", 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(UndoRedo, RedoMakesTheUndoneMoveAgain) {
    Game g = newGame(1, 6, 3, 4000.0);
    const auto moves = legalMoves(g);
    ASSERT_FALSE(moves.empty());
    applyMove(g, moves[0].first, moves[0].second);
    const Game afterMove = g;

    undoMove(g, 0);
    EXPECT_EQ(g.history.redoCount, 1);
    EXPECT_EQ(g.history.historyCount, 0);
    // Cleared because the undo has already set it; otherwise the next check would pass without the
    // redo doing anything.
    g.state.file.gameChanged = false;
    redoMove(g);
    EXPECT_TRUE(g.state.file.gameChanged);
    EXPECT_EQ(g.history.redoCount, 0);
    EXPECT_EQ(g.history.historyCount, 1);
    EXPECT_EQ(g.state.progress.moveCount, 1);
    EXPECT_EQ(g.board, afterMove.board);
    EXPECT_EQ(g.history.moves[1], afterMove.history.moves[1]);
    expectTileListMatches(g);
}

// The move made first is undone last, so it lies on top in slot 3 and is the first to be made
// again. Redoing it takes one record off and leaves the other two for the moves that followed it.
TEST(UndoRedo, RedoTakesTheNewestUndoneMoveFirst) {
    Game g = newGame(16, 6, 4, 7000.0);
    std::vector<MoveRecord> made;
    for (int i = 0; i < 3; ++i) {
        const auto moves = legalMoves(g);
        ASSERT_FALSE(moves.empty());
        made.push_back(applyMove(g, moves.back().first, moves.back().second));
    }
    for (int i = 0; i < 3; ++i) undoMove(g, 0);
    ASSERT_EQ(g.history.redoCount, 3);
    const RedoRecord newest = g.history.redos[3];
    EXPECT_EQ(newest.from(), made[0].from());
    EXPECT_EQ(newest.to(), made[0].to());

    EXPECT_EQ(redoMove(g), made[0]);
    EXPECT_EQ(g.history.redoCount, 2);
    clearRedo(g.history);  // what a different move by hand does
    EXPECT_EQ(g.history.redoCount, 0);
    EXPECT_EQ(g.history.historyCount, 1);
}

// A redo record that is no legal jump now (one the game never keeps) is
// never made: nothing moves and the undone moves are dropped.
TEST(UndoRedo, RedoMakesNoMoveTheRulesForbid) {
    // Each row breaks a different condition of a jump: the colour it would make, the tile to jump
    // over, the distance and the tile that jumps. The record {1, 4, 1, 1} reaches from column 1 to
    // column 4, which is three cells instead of two.
    struct Case {
        const char* name;
        std::string row;
        RedoRecord redo;
    } cases[] = {
        {"grey in a game without it", "134", {1, 3, 1, 1}},
        {"over an empty cell", "101", {1, 3, 1, 1}},
        {"no jump of the grid", "1101", {1, 4, 1, 1}},
        {"from an empty cell", "0110", {1, 3, 1, 1}},
    };
    for (const Case& c : cases) {
        Game g = drawnBoard({c.row}, 1, 6);
        pushRedo(g.history, c.redo);
        // Pushed twice so that a count of 0 afterwards means the whole store was dropped, not just
        // the record that failed.
        pushRedo(g.history, c.redo);
        const Game before = g;
        EXPECT_EQ(redoMove(g), std::nullopt) << c.name;
        EXPECT_EQ(g.board, before.board) << c.name;
        EXPECT_EQ(g.state.position.tileCount, before.state.position.tileCount) << c.name;
        EXPECT_EQ(g.state.progress.moveCount, 0) << c.name;
        EXPECT_EQ(g.history.historyCount, 0) << c.name;
        EXPECT_EQ(g.history.redoCount, 0) << c.name;
        EXPECT_FALSE(g.state.file.gameChanged) << c.name;
        expectTileListMatches(g);
    }
    // The same grey jump where the game allows grey is made.
    Game grey = drawnBoard({"134"}, 1, 7);
    // Proves that the refusal above came from the colour scheme, since the row and the record are
    // the same and just the last argument of drawnBoard differs.
    pushRedo(grey.history, {1, 3, 1, 1});
    ASSERT_NE(redoMove(grey), std::nullopt);
    EXPECT_EQ(grey.board.at(3, 1), kGrey);
}

// With both counts at 0 the two calls must leave the game as it is. The changed flag is compared
// with its earlier value, so the test does not depend on how a new game sets it.
TEST(UndoRedo, NothingToTakeBackOrMakeAgain) {
    Game g = newGame(2, 6, 3, 100.0);
    const Game before = g;
    undoMove(g, 50);
    redoMove(g);
    EXPECT_EQ(g.board, before.board);
    EXPECT_EQ(g.state.position.tileCount, before.state.position.tileCount);
    EXPECT_EQ(g.state.file.gameChanged, before.state.file.gameChanged);
    EXPECT_EQ(g.history.historyCount, 0);
    EXPECT_EQ(g.history.redoCount, 0);
}

// The second argument of undoMove is the time of day, used to resume the clock of an ended game.
// Stopped at 100 and undone at 130, the start moves from 40 to 70, which keeps 60 seconds of play
// and leaves out the 30 of the pause.
TEST(UndoRedo, UndoOfAnEndedGameSkipsThePause) {
    Game g = drawnBoard({"110"}, 1);
    applyMove(g, {1, 1}, {3, 1});
    g.state.clock.startTime = 40;
    g.state.clock.clockTime = 100;  // the clock stopped at 60 s of play
    g.state.clock.lastMoveTime = 100;
    g.state.progress.gameOver = true;
    undoMove(g, 130);
    EXPECT_FALSE(g.state.progress.gameOver);
    EXPECT_FLOAT_EQ(g.state.clock.startTime, 70);
    EXPECT_FLOAT_EQ(g.state.clock.lastMoveTime, 100);

    // The first undo has cleared the game-over flag, so the same jump now belongs to a running
    // game. Were the time still used, 500 would shift the start far past 70.
    applyMove(g, {1, 1}, {3, 1});
    undoMove(g, 500);  // a running game keeps its clock
    EXPECT_FLOAT_EQ(g.state.clock.startTime, 70);
}

TEST(UndoRedo, PlayTakeBackAndReplayAWholeGame) {
    // A fixed seed gives the same game on each run. The draws are reduced with % because the
    // standard fixes the output of mt19937, but not that of its distributions.
    std::mt19937 pick(11);
    for (int board : {5, 20}) {
        SCOPED_TRACE("board " + std::to_string(board));
        Game g = newGame(board, 7, 3, 9000.0 + board);
        const Game start = g;
        // Play to the end, taking a move back now and then.
        for (auto moves = legalMoves(g); !moves.empty(); moves = legalMoves(g)) {
            const auto [from, to] = moves[pick() % moves.size()];
            applyMove(g, from, to);
            if (pick() % 4 == 0) {
                undoMove(g, 0);
                // The move is taken back for good. applyMove itself leaves the redo store alone,
                // so without this the old records would pile up and the redo count after the full
                // rewind would exceed the number of moves.
                clearRedo(g.history);
            }
            EXPECT_EQ(g.state.progress.moveCount, g.history.historyCount);
            expectTileListMatches(g);
            // The checks do not stop the test by themselves; leaving at the first failure keeps
            // one broken step from repeating its message for the rest of the game.
            if (::testing::Test::HasFailure()) return;
        }
        const Game end = g;
        const int moves = g.history.historyCount;
        ASSERT_GT(moves, 0);
        // Rewinds to the start and then replays to the end, with the tile list checked after each
        // undo. Since the newest record is taken each time, the replay follows the original order
        // and has to reach the same final board.
        while (g.history.historyCount > 0) {
            undoMove(g, 0);
            expectTileListMatches(g);
        }
        EXPECT_EQ(g.board, start.board);
        EXPECT_EQ(g.state.position.tileCount, start.state.position.tileCount);
        EXPECT_EQ(g.state.progress.moveCount, 0);
        EXPECT_EQ(g.history.redoCount, moves);
        while (g.history.redoCount > 0) redoMove(g);
        EXPECT_EQ(g.board, end.board);
        EXPECT_EQ(g.state.position.tileCount, end.state.position.tileCount);
        EXPECT_EQ(g.state.progress.moveCount, moves);
        expectTileListMatches(g);
    }
}

// Numbers the records 1 to 250 in their first field, so a record lost or moved while the stores
// grow shows up as a wrong number. Holding 250 takes at least 251 slots, as counting begins at
// slot 1.
TEST(MoveStores, GrowPastTwoHundredMoves) {
    MoveHistory h;
    h.moves[0] = MoveRecord{9, 9, 9, 9, 9, 9, 9, 9, 9};
    h.redos[0] = RedoRecord{9, 9, 9, 9};
    for (int i = 1; i <= 250; ++i) {
        // The cast is needed because braces do not allow an int variable to be narrowed to 16
        // bits. The fields not named become 0.
        recordMove(h, MoveRecord{static_cast<int16_t>(i)});
        pushRedo(h, RedoRecord{static_cast<int16_t>(i)});
    }
    EXPECT_EQ(h.historyCount, 250);
    EXPECT_EQ(h.redoCount, 250);
    // Stops the test here if a store is too short, because the loop below would otherwise read
    // past its end.
    ASSERT_GE(h.moves.size(), 251u);
    ASSERT_GE(h.redos.size(), 251u);
    for (int i = 1; i <= 250; ++i) {
        EXPECT_EQ(h.moves[i].fromCol, i);
        EXPECT_EQ(h.redos[i].fromCol, i);
    }
    EXPECT_EQ(h.moves[0].fromCol, 9) << "slot 0 is kept";
    EXPECT_EQ(h.redos[0].fromCol, 9);

    // Sets the counts to 0 and also brings the grown stores back to their usual size.
    clearHistory(h);
    EXPECT_EQ(h.historyCount, 0);
    EXPECT_EQ(h.redoCount, 0);
    EXPECT_EQ(h.moves.size(), static_cast<size_t>(kStoreSlots));
    EXPECT_EQ(h.redos.size(), static_cast<size_t>(kStoreSlots));
    EXPECT_EQ(h.moves[0].fromCol, 9);
}

// Blank records fill both stores to 240, and the one real move goes on top as 241. The blanks are
// never played, because undo and redo touch the newest record alone. The undo pushes redo 241, and
// the redo takes it off again, which leaves 240.
TEST(MoveStores, UndoAndRedoBeyondSlotTwoHundred) {
    Game g = drawnBoard({"110"}, 1);
    for (int i = 0; i < 240; ++i) {
        recordMove(g.history, MoveRecord{});
        pushRedo(g.history, RedoRecord{});
    }
    const Game start = g;
    const MoveRecord made = applyMove(g, {1, 1}, {3, 1});
    EXPECT_EQ(g.history.historyCount, 241);
    EXPECT_EQ(g.history.moves[241], made);
    undoMove(g, 0);
    EXPECT_EQ(g.board, start.board);
    EXPECT_EQ(g.history.redoCount, 241);
    EXPECT_EQ(redoMove(g), made);
    EXPECT_EQ(g.history.historyCount, 241);
    EXPECT_EQ(g.history.redoCount, 240);
}

}  // namespace
}  // namespace vorendal
