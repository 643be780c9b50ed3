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
#include "ui/mymo.h"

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

TEST_F(GameController, StartOpensTheFirstMenuWhoseItemsTheDPadChooses) {
    play(1, {".11011"});
    headless::pad({B::A, B::A, B::Right, B::Right, B::A});  // a jump to undo
    headless::pad({B::Start});
    headless::call([] {
        // The first pull-down is open: its items and the titles are offered.
        EXPECT_EQ(platform::InputFocus::Dialog, headless::focus());
        const auto places = headless::places();
        ASSERT_EQ(places.size(), 8u + 4u);
        EXPECT_EQ(places[0].x, 138);
        EXPECT_EQ(places[0].y, 106);  // "New"
        EXPECT_EQ(places[7].y, 282);  // "Exit", item 12
    });
    // Onto "New", up to the bar, right to "  Move", opened; down onto "Undo".
    headless::pad({B::Down, B::Up, B::Right, B::A});
    headless::call([] {
        const auto places = headless::places();
        ASSERT_EQ(places.size(), 4u + 4u);
        EXPECT_EQ(places[0].x, 234);
        EXPECT_EQ(session().game.state.progress.moveCount, 1);
    });
    headless::pad({B::Down, B::A});
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
        EXPECT_TRUE(headless::places().empty());
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
    });
    // B closes a pull-down and chooses nothing; so does Start again.
    headless::pad({B::Start, B::B});
    headless::call([] {
        EXPECT_TRUE(headless::places().empty());
        EXPECT_EQ(session().game.state.progress.moveCount, 0);
    });
    headless::pad({B::Start, B::Start});
    headless::call([] { EXPECT_TRUE(headless::places().empty()); });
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
