// Every screen with the keys alone, as a player without a mouse (and one
// who listens to a screen reader) goes through them: the questions, the
// main menu's frame, the editor's cursor, and a whole game from the title.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "display/board_view.h"
#include "platform/headless.h"
#include "tests/support/harness.h"
#include "ui/mymo.h"

namespace vorendal {
namespace {

using testing::expectSays;
using testing::pixel;

class KeysAlone : public testing::PlayTest {};

TEST_F(KeysAlone, AQuestionsButtonsAnswerTheFrame) {
    testing::writeBytes("VORENDAL.PRF", testing::kAskingPreferences);
    play(1, {".11011"});
    headless::type("  LL ");  // a jump: the game has changed
    headless::key("N");
    headless::call([] { EXPECT_EQ(headless::said(), "Do you want to save before procede?"); });
    // The first key shows the frame on "  Yes   ", Enter's answer.
    expectSays("K", "Yes button");
    headless::call([] {
        EXPECT_EQ(pixel(370, 262), 15) << "left of Yes (374..456)";
        EXPECT_EQ(platform::InputFocus::Buttons, headless::focus());
    });
    expectSays("J", "No button");
    expectSays("J", "Cancel button");
    expectSays("J", "Cancel button");
    expectSays("I", "Cancel button");
    headless::key(" ");
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 1) << "Cancel keeps the game";
        EXPECT_EQ(pixel(370, 262), 0) << "the question is gone";
        EXPECT_EQ(platform::InputFocus::Board, headless::focus());
    });
    headless::key("N");
    expectSays("L", "Yes button");
    expectSays("J", "No button");
    headless::key(" ");
    headless::call([] {
        EXPECT_EQ(session().game.state.progress.moveCount, 0) << "No: a new game, unsaved";
        EXPECT_EQ(testing::filesHere(), (std::set<std::string>{"VORENDAL.PIC", "VORENDAL.PRF"})) << "nothing saved";
    });
    testing::runScript();
}

}  // namespace
}  // namespace vorendal
