// The game screen's keys written once: a controller's buttons and the
// page's touch controls on the board stand for keys the game screen acts
// on, each for the act meant. A key renamed on one side only fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "app/game_keys.h"
#include "platform/pad.h"
#include "platform/touch_controls.h"
#include "platform/web_keys.h"

namespace vorendal {
namespace {

using B = platform::PadButton;
using A = GameKeyAct;

// With one move to undo and one to redo, so that Undo and Redo are in force.
GameKey onTheBoard(const std::string& key) { return gameScreenKey(key, 1, 1); }

TEST(GameKeys, EachControllerButtonOnTheBoardIsTheGameScreensKey) {
    const struct {
        B button;
        A act;
        CursorMove move;
        GameCommand command;
    } cases[] = {
        {B::Up, A::Cursor, CursorMove::Up, GameCommand::None},
        {B::Down, A::Cursor, CursorMove::Down, GameCommand::None},
        {B::Left, A::Cursor, CursorMove::Left, GameCommand::None},
        {B::Right, A::Cursor, CursorMove::Right, GameCommand::None},
        {B::A, A::CursorPress, CursorMove::Left, GameCommand::None},
        {B::X, A::Hint, CursorMove::Left, GameCommand::None},
        {B::LeftShoulder, A::Command, CursorMove::Left, GameCommand::Undo},
        {B::RightShoulder, A::Command, CursorMove::Left, GameCommand::Redo},
        {B::Start, A::MenuBar, CursorMove::Left, GameCommand::None},
        // B would be Escape, which leaves the game: nothing on the board.
        {B::B, A::Nothing, CursorMove::Left, GameCommand::None},
        {B::Y, A::Nothing, CursorMove::Left, GameCommand::None},
        {B::Back, A::Nothing, CursorMove::Left, GameCommand::None},
    };
    for (const auto& c : cases) {
        const platform::PadAction p = platform::padAction(c.button, platform::InputFocus::Board, false);
        SCOPED_TRACE(static_cast<int>(c.button));
        if (c.act == A::Nothing) {
            EXPECT_EQ(p.kind, platform::PadAction::Nothing);
            continue;
        }
        ASSERT_EQ(p.kind, platform::PadAction::Key);
        const GameKey k = onTheBoard(p.key);
        EXPECT_EQ(k.act, c.act);
        if (c.act == A::Cursor) {
            EXPECT_EQ(k.move, c.move);
        }
        EXPECT_EQ(k.command, c.command);
    }
}

// Each touch control shown on the board presses, as the page translates
// its key, the game screen's key for it; one that needs a move to undo or
// redo acts only while there is one, as the page shows it.
TEST(GameKeys, EachTouchControlOnTheBoardIsTheGameScreensKey) {
    const struct {
        std::string_view label;
        A act;
        GameCommand command;
    } meant[] = {
        {"Hint", A::Hint, GameCommand::None},
        {"Undo", A::Command, GameCommand::Undo},
        {"Redo", A::Command, GameCommand::Redo},
    };
    int onBoard = 0;
    for (const platform::TouchControl& t : platform::kTouchControls) {
        if (!(t.actsIn & platform::touchPlaceBit(platform::TouchPlace::Board))) continue;
        ++onBoard;
        SCOPED_TRACE(std::string(t.label));
        const std::string key = platform::translateWebKey(t.webKey, {}, false).key;
        const auto m = std::find_if(std::begin(meant), std::end(meant), [&](const auto& x) { return x.label == t.label; });
        ASSERT_NE(m, std::end(meant)) << "a control on the board this test does not know";
        const GameKey k = onTheBoard(key);
        EXPECT_EQ(k.act, m->act);
        EXPECT_EQ(k.command, m->command);
        const bool undo = t.needs & platform::kNeedsUndo, redo = t.needs & platform::kNeedsRedo;
        EXPECT_EQ(gameScreenKey(key, undo ? 0 : 1, redo ? 0 : 1).act, undo || redo ? A::Nothing : m->act);
    }
    EXPECT_EQ(onBoard, static_cast<int>(std::size(meant)));
}

// The table read as the game screen reads it: letters in either case,
// the menus' keys only while in force.
TEST(GameKeys, LettersInEitherCaseAndMenuKeysWhileInForce) {
    for (const CursorLetter& l : kCursorLetters) {
        const std::string upper(1, l.letter), lower(1, static_cast<char>(l.letter - 'A' + 'a'));
        EXPECT_EQ(onTheBoard(upper).act, A::Cursor) << upper;
        EXPECT_EQ(onTheBoard(lower).move, l.move) << lower;
    }
    EXPECT_EQ(onTheBoard("t").act, A::Hint);
    EXPECT_EQ(onTheBoard("n").command, GameCommand::New);
    const std::string left = platform::extendedKey(platform::kLeft);
    EXPECT_EQ(gameScreenKey(left, 1, 0).command, GameCommand::Undo);
    EXPECT_EQ(gameScreenKey(left, 0, 1).act, A::Nothing);
    EXPECT_EQ(onTheBoard("q").act, A::Nothing);
}

}  // namespace
}  // namespace vorendal
