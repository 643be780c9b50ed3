// The game played with a game controller alone: its buttons read where
// the game reads its keys, as the window and the page read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session.h"
#include "display/board_view.h"
#include "platform/headless.h"
#include "platform/pad.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

using B = platform::PadButton;

class GameController : public testing::PlayTest {};

TEST_F(GameController, PlaysUndoesAndRedoesOnTheBoard) {
    play(1, {".11011"});
    headless::pad({B::Right});  // shows the cursor, nothing else
    headless::call([] {
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
        EXPECT_TRUE(session().view.cursorShown);
        EXPECT_EQ(session().view.cursor, (Cell{2, 1}));
    });
    headless::pad({B::A, B::Right, B::Right, B::A});  // (2,1) over (3,1) onto (4,1)
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
        EXPECT_EQ(session().game.board.at(4, 1), 1);
        EXPECT_EQ(session().view.cursor, (Cell{4, 1}));
    });
    headless::pad({B::LeftShoulder});
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(session().game.board.at(2, 1), 1);
    });
    headless::pad({B::RightShoulder});
    headless::call([] { EXPECT_EQ(session().game.state.progress.moveCount, 1); });
    // Left moves the cursor; X asks for the hint.
    headless::pad({B::Left, B::X});
    headless::call([] {
        EXPECT_EQ(session().view.cursor, (Cell{3, 1}));
        EXPECT_EQ(session().view.markState, kSelection);
    });
    // B on the game screen leaves nothing: the game goes on.
    headless::pad({B::B, B::Back, B::Y});
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
    });
    testing::runScript();
}

TEST_F(GameController, StartOpensTheFirstMenuWhoseItemsTheDPadSteps) {
    play(1, {".11011"});
    headless::pad({B::A, B::A, B::Right, B::Right, B::A});  // a jump to undo
    headless::pad({B::Start});
    headless::call([] {
        // The first pull-down is open, stepped by the keys: no places
        // for the pointer, the D-pad gives the arrows.
        EXPECT_EQ(platform::InputFocus::Dialog, headless::focus());
        EXPECT_TRUE(headless::places().empty());
        EXPECT_EQ(headless::said().rfind("Vorendal menu: New; ", 0), 0u) << headless::said();
        EXPECT_EQ(testing::textAt(7, 12, 3), "New");
    });
    // Onto "New", right to "  Move", onto "Redo", back up onto "Undo".
    headless::pad({B::Down});
    headless::call([] { EXPECT_EQ(headless::said(), "New"); });
    headless::pad({B::Right, B::Down, B::Up});
    headless::call([] {
        EXPECT_EQ(headless::said(), "Undo");
        EXPECT_EQ(testing::pixel(70, 96), 0) << "the first pull-down is gone";
        EXPECT_EQ(testing::pixel(166, 96), 15) << "\"Undo\" is lit";
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
    });
    headless::pad({B::A});
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
    });
    // B closes a pull-down and chooses nothing; so does Start again.
    static std::vector<uint8_t> before;
    headless::call([] { before = testing::screen(); });
    headless::pad({B::Start, B::Down, B::B});
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
        // Where the first pull-down stood, the board is back.
        const std::vector<uint8_t> now = testing::screen();
        for (int y = 83; y <= 297; ++y)
            for (int x = 67; x <= 210; ++x)
                ASSERT_EQ(now[y * 640 + x], before[y * 640 + x]) << "closed: " << x << "," << y;
    });
    headless::pad({B::Start, B::Start});
    headless::call([] { EXPECT_EQ(platform::InputFocus::Board, headless::focus()); });
    // The D-pad still moves the cursor.
    headless::pad({B::Right});
    headless::call([] { EXPECT_EQ(session().view.cursor, (Cell{5, 1})); });
    testing::runScript();
}

TEST_F(GameController, BCancelsADialogAndAConfirmsOne) {
    play(1, {".11011"});
    // "Save As..." from the first menu: its name question.
    headless::pad({B::Start, B::Down, B::Down, B::Down, B::Down, B::Down, B::Down, B::A});
    headless::call([] { EXPECT_EQ(testing::textAt(13, 25, 13), "Save game as:"); });
    headless::pad({B::B});
    headless::call([] {
        EXPECT_NE(testing::textAt(13, 25, 13), "Save game as:");
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
        EXPECT_EQ(testing::filesHere().count("PAD.TGM"), 0u);
    });
    headless::pad({B::Start, B::Down, B::Down, B::Down, B::Down, B::Down, B::Down, B::A});
    headless::type("PAD");
    headless::pad({B::A});
    headless::settle();
    headless::call([] { EXPECT_EQ(testing::filesHere().count("PAD.TGM"), 1u); });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
