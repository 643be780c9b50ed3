// How the dialogs end, driven as a player would: closing the window while
// one is open ends the program at once, and the click that closes one is
// taken by it and reaches nothing beneath.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/session.h"
#include "display/board_view.h"
#include "files/game_file.h"
#include "files/preferences.h"
#include "files/score_file.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/harness.h"
#include "ui/input.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::filesHere;
using testing::kAskingPreferences;
using testing::screen;
using testing::textAt;

const fs::path kBuiltHelp = fs::path(VORENDAL_PIC_FILE).parent_path() / "VORENDAL.HLP";


// Whether the game's board has a tile at (x, y) of the screen.
bool tileBeneath(int x, int y) {
    const Cell c = pixelToCell(session().game.state.position.hexGrid, x, y);
    if (c.row < 1 || c.row > rowCount(session().game.state.position.hexGrid) ||
        c.col < session().game.board.first(c.row) || c.col > session().game.board.last(c.row))
        return false;
    const int code = session().game.board.at(c);
    return code >= 1 && code <= 7;
}

// What a player reads of each dialog.
bool messageShown(const std::string& text) {
    return textAt(14, 21, 44).find(text) != std::string::npos;
}
bool promptShown(const std::string& text) {
    return textAt(13, 25, static_cast<int>(text.size())) == text;
}
bool preferencesShown() { return textAt(10, 35, 10) == "Preference"; }
bool helpIndexShown() { return textAt(3, 34, 13) == "Vorendal Help"; }
bool helpTopicShown() { return textAt(29, 43, 5) == "Index" && !helpIndexShown(); }
bool onMainMenu() { return textAt(28, 67, 9) == "Open Game"; }
bool aboutShown() { return textAt(11, 33, 17) == "Vorendal DOS v1.0"; }
bool highScoreShown() { return textAt(14, 25, 8) == "Move  : "; }
bool questionShown() { return messageShown("Do you want to save before procede?"); }

// Past the title onto the main menu; nothing chosen yet.
void toMainMenu() { headless::key(" "); }
// Past the title into a game on board 1.
void toGame() {
    testing::continuePastTitle();
    headless::settle();
}
// Into a game on board 1, then back on the main menu by "New Board...".
void toMainMenuFromGame() {
    toGame();
    headless::type("b");
}
// A game of two tiles, one jump from solved, counted as board 1 so that
// solving it asks for the best player's name.
void toSolvedBoardOne() {
    toGame();
    headless::call([] {
        testing::installBoard(0, {".110"});
        setBuiltInBoard(session().game.state.setup, 1);
        session().game.state.setup.scoreSlot = 4;
    });
    for (const int col : {2, 4}) {
        const auto p = testing::cellCentre(0, {col, 1});
        headless::click(p.x, p.y);
    }
    headless::settle();
}

class DialogEndings : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        providePictures();
    }
    // A fresh run in a directory holding the pictures and the help file
    // only.
    void fresh() {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "VORENDAL.PIC") fs::remove_all(e.path());
        fs::copy_file(kBuiltHelp, dir / "VORENDAL.HLP");
        headless::reset();
        resetSession();
    }
};

// Wherever the main menu or the game has a dialog open, closing the window
// takes the dialog away and acts at once as "Exit" of the place it was
// opened from: nothing opened or saved, no further input needed. A game
// left by "New Board..." is not asked about a second time.
TEST_F(DialogEndings, ClosingTheWindowEndsTheProgramFromEveryDialog) {
    const Game saved = testing::newGame(2, 6, 3, 1000.0);
    struct Case {
        const char* name;
        std::function<void()> prepare;  // files in place before the run
        std::function<void()> open;     // the input that opens the dialog
        std::function<bool()> shown;
        std::set<std::string> written = {};  // files the run may add
    } cases[] = {
        // Opened from the main menu.
        {"main menu: Preference", [] {}, [] { toMainMenu(); headless::key("p"); },
         preferencesShown},
        {"main menu: Preference, its message", [] { fs::create_directory(kPreferencesFile); },
         [] {
             toMainMenu();
             headless::key("p");
             headless::click(268, 328);  // "  Save  "
         },
         [] { return messageShown("Can't save preference."); }},
        {"main menu: Help index", [] {}, [] { toMainMenu(); headless::key("?"); },
         helpIndexShown},
        {"main menu: a Help topic", [] {},
         [] {
             toMainMenu();
             headless::key("?");
             headless::click(320, 100);  // "  Introduction"
         },
         helpTopicShown},
        {"main menu: Help without its file", [] { fs::remove("VORENDAL.HLP"); },
         [] { toMainMenu(); headless::key("/"); },
         [] { return messageShown("VORENDAL.HLP file error."); }},
        {"main menu: Open Game's name", [] {}, [] { toMainMenu(); headless::key("o"); },
         [] { return promptShown("Open game:"); }},
        {"main menu: Open Game's name typed", [&] { writeGameFile("GAME.TGM", saved); },
         [] {
             toMainMenu();
             headless::key("O");
             headless::type("GAME");
         },
         [] { return promptShown("Open game:") && textAt(15, 25, 5) == "GAME_"; }},
        {"main menu: Open Board's name", [] {}, [] { toMainMenu(); headless::key("d"); },
         [] { return promptShown("Open board:"); }},
        {"main menu: Open Game refused", [] { std::ofstream("BAD.TGM") << "nothing\r\n"; },
         [] {
             toMainMenu();
             headless::key("o");
             headless::type("BAD\r");
         },
         [] { return messageShown("Can't load file."); }},
        // The main menu from a game by "New Board...".
        {"New Board: Preference", [] {}, [] { toMainMenuFromGame(); headless::key("p"); },
         preferencesShown},
        {"New Board: Help", [] {}, [] { toMainMenuFromGame(); headless::key("?"); },
         helpIndexShown},
        {"New Board: Open Game's name", [] {}, [] { toMainMenuFromGame(); headless::key("o"); },
         [] { return promptShown("Open game:"); }},
        {"New Board: Open Board's name", [] {},
         [] { toMainMenuFromGame(); headless::key("d"); },
         [] { return promptShown("Open board:"); }},
        {"New Board of a changed game: Open Game's name asks nothing more",
         [] { std::ofstream(kPreferencesFile) << kAskingPreferences; },
         [] {
             toGame();
             headless::call([] { session().game.state.file.gameChanged = true; });
             headless::type("b");
             headless::click(300, 260);  // "   No   "
             headless::key("o");
         },
         [] { return promptShown("Open game:"); }},
        // Opened in a game.
        {"game: the about box", [] {}, [] { toGame(); headless::click(50, 70); }, aboutShown},
        {"game: High Score",
         [] { std::ofstream(kScoreFile) << withScoreRecord("", 1, 4, {9, 30, "Old"}); },
         [] { toGame(); headless::key("h"); }, highScoreShown},
        {"game: High Score with none recorded", [] {}, [] { toGame(); headless::key("h"); },
         [] { return messageShown("No score was recorded."); }},
        {"game: the best player's name", [] {},
         [] {
             toSolvedBoardOne();
             headless::key(" ");  // "You did it!" away
         },
         [] { return promptShown("You're the best player. Name:"); },
         {kScoreFile}},
        {"game: Save As's name typed", [] {},
         [] {
             toGame();
             headless::key("v");
             headless::type("KEEP");
         },
         [] { return promptShown("Save game as:"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.prepare();
        const std::set<std::string> before = filesHere();
        c.open();
        bool shown = false;
        headless::call([&] { shown = c.shown(); });
        headless::closeWindow();
        testing::runToExit();
        EXPECT_TRUE(shown) << "the dialog was not open when the window was closed";
        std::set<std::string> expected = before;
        expected.insert(c.written.begin(), c.written.end());
        EXPECT_EQ(filesHere(), expected);
        EXPECT_EQ(session().game.state.file.currentFileName, "");
    }
}

// Where a dialog of the click test is opened from, and what a press that
// got through would change there.
enum class Place { Game, Editor, MainMenu };

void toEditor() {
    toGame();
    headless::key("e");
}

// The press that closes a dialog, and its release, are the dialog's: the
// game beneath selects no tile, the editor toggles no cell, the main menu
// chooses no board.
TEST_F(DialogEndings, TheClickThatClosesADialogReachesNothingBeneath) {
    using P = Place;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Place place;
        std::function<void()> open;  // the input that opens the dialog there
        std::function<bool()> shown;
        int x, y;  // where the press that closes it goes
    } cases[] = {
        {"the about box", [] {}, P::Game, [] { headless::click(50, 70); }, aboutShown, 320, 240},
        {"a pull-down", [] {}, P::Game, [] { headless::click(200, 70); },
         [] { return textAt(7, 24, 4) == "Undo"; }, 320, 240},
        {"a message", [] {}, P::Game, [] { headless::key("h"); },
         [] { return messageShown("No score was recorded."); }, 320, 240},
        {"High Score's OK",
         [] { std::ofstream(kScoreFile) << withScoreRecord("", 1, 4, {9, 30, "Old"}); }, P::Game,
         [] { headless::key("h"); }, highScoreShown, 411, 262},
        {"the save question's Cancel",
         [] { std::ofstream(kPreferencesFile) << kAskingPreferences; }, P::Game,
         [] {
             headless::call([] { session().game.state.file.gameChanged = true; });
             headless::key("n");
         },
         questionShown, 219, 262},
        {"a file name's Cancel", [] {}, P::Game, [] { headless::key("v"); },
         [] { return promptShown("Save game as:"); }, 219, 262},
        {"a file name's OK", [] {}, P::Game,
         [] {
             headless::key("v");
             headless::type("KEEP");
         },
         [] { return promptShown("Save game as:"); }, 411, 262},
        {"Preference's Cancel", [] {}, P::Game, [] { headless::key("p"); }, preferencesShown,
         375, 326},
        {"Preference's OK", [] {}, P::Game, [] { headless::key("p"); }, preferencesShown, 487,
         326},
        {"Help's Exit Help", [] {}, P::Game, [] { headless::key("?"); }, helpIndexShown, 306,
         380},
        {"editor: the about box", [] {}, P::Editor, [] { headless::click(50, 70); }, aboutShown,
         320, 240},
        {"editor: a file name's Cancel", [] {}, P::Editor, [] { headless::key("v"); },
         [] { return promptShown("Save board as:"); }, 219, 262},
        {"editor: Help's Exit Help", [] {}, P::Editor, [] { headless::key("?"); },
         helpIndexShown, 306, 380},
        // A press that got through would choose board 19, 14 or 15.
        {"main menu: Preference's Cancel", [] {}, P::MainMenu, [] { headless::key("p"); },
         preferencesShown, 375, 326},
        {"main menu: a file name's Cancel", [] {}, P::MainMenu, [] { headless::key("o"); },
         [] { return promptShown("Open game:"); }, 219, 262},
        {"main menu: Help's Exit Help", [] {}, P::MainMenu, [] { headless::key("?"); },
         helpIndexShown, 306, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.prepare();
        if (c.place == P::Game) toGame();
        if (c.place == P::Editor) toEditor();
        if (c.place == P::MainMenu) toMainMenu();
        bool shown = false, checked = false;
        Game before;
        std::vector<uint8_t> shownBefore;
        headless::settle();
        headless::call([&] {
            if (c.place == P::Game) {
                EXPECT_TRUE(tileBeneath(c.x, c.y)) << "no tile beneath the press";
            }
            before = session().game;
            shownBefore = screen();
        });
        c.open();
        headless::call([&] { shown = c.shown(); });
        // Held a moment, as a hand does: the game polls in between.
        headless::press(c.x, c.y);
        headless::advance(0.1);
        headless::release(c.x, c.y);
        headless::settle();
        headless::call([&] {
            checked = true;
            EXPECT_FALSE(c.shown()) << "still open";
            EXPECT_TRUE(screen() == shownBefore) << "the screen beneath is not back as it was";
            switch (c.place) {
                case P::Game:
                    EXPECT_EQ(session().view.markState, kNoMarks);
                    EXPECT_EQ(session().game.state.progress.moveCount, 0);
                    break;
                case P::Editor:
                    EXPECT_TRUE(session().game.board == before.board);
                    EXPECT_EQ(session().game.state.position.tileCount, before.state.position.tileCount);
                    break;
                case P::MainMenu:
                    EXPECT_TRUE(onMainMenu());
                    EXPECT_EQ(session().game.state.setup.boardKind, BoardKind::none);
                    break;
            }
        });
        testing::runScript();
        EXPECT_TRUE(shown) << "the dialog did not open";
        EXPECT_TRUE(checked);
    }
}

}  // namespace
}  // namespace vorendal
