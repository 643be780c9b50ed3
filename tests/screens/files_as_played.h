// What the tests of saving and opening as a player does it share: moves
// made as the board makes them, the texts of the message box and the
// status panel, a board file, and a run of the program in the directory
// of the test.
#pragma once

#include <string>

#include "app/board_moves.h"
#include "app/session.h"
#include "files/game_file.h"
#include "model/board.h"
#include "model/rules.h"
#include "platform/headless.h"
#include "tests/support/harness.h"

namespace vorendal::testing {

// The message box's text and the status panel's count of moves.
inline bool messageShown(const std::string& text) {
    return textAt(14, 21, 44).find(text) != std::string::npos;
}
inline std::string movesShown() { return textAt(12, 67, 5); }

// n legal moves as the board would make them.
inline void moveNow(int n = 1) {
    for (int i = 0; i < n; ++i) {
        const auto j = firstLegalJump(session().game);
        ASSERT_TRUE(j) << "stuck after " << i << " moves";
        performMove(session().game, j->from, j->to);
        clearRedo(session().game.history);
    }
}

// A board file of built-in board n as the editor would have saved it.
inline std::string boardFileText(int n) {
    Board b;
    loadLevel(b, n);
    std::string text;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) text += numberLine(b.cells[r][c]);
    return text;
}

// The game directory with VORENDAL.PIC; again() is a fresh run of the
// program in it, answerName types a name and Enter.
class FilesAsPlayed : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
    }
    static void again() {
        headless::reset();
        resetSession();
    }
    static void answerName(const std::string& name) {
        headless::type(name);
        headless::key("\r");
    }
};

}  // namespace vorendal::testing
