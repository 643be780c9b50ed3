/*
 * Brings the program from the mouse check to the first click, and holds the title drawing and the
 * normal way out. startUp runs its steps in a fixed order, because later ones use what earlier
 * ones set up, and the first failure that is fatal ends it through fatal(). The title is drawn in
 * two parts so that its text and emblem can show before the tile pictures are read.
 */
#include "app/startup.h"

#include <iterator>

#include "app/hint.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "platform/platform.h"
#include "ui/menus.h"
#include "ui/input.h"

namespace vorendal {

namespace {

// Keeps the pointer, not a copy, so the message must outlive the result; the callers pass
// constants.
StartUpResult fatal(const char* message) {
    leaveGraphicsMode();
    return {false, message};
}

}  // namespace

void showTitleScreen() {
    clearScreen();
    moveTextCursor(2, 32);
    setTextColour(15);
    printText("Welcome to ");
    static const struct {
        char letter;
        int colour;
    } name[] = {{'V', 9}, {'O', 1}, {'R', 10}, {'E', 11}, {'N', 12}, {'D', 4}, {'A', 13}, {'L', 14}};
    for (const auto& l : name) {
        setTextColour(l.colour);
        // The view is given a length of 1 because a lone char has no terminating zero.
        printText(std::string_view(&l.letter, 1));
    }
    setTextColour(15);
    printText(".  ");
    tabTo(34);
    setTextColour(7);
    printLine("DOS version 1.0");
    setTextColour(15);
    tabTo(27);
    printLine("Jump the tiles, mix the colours.");
    printLine("");

    // The emblem of the menu bar, large, around the middle of the screen.
    static const EmblemStep emblem[] = {
        {320, 240, 100, 11, 5.236, 1.0472}, {320, 240, 100, 9, 1.0472, 3.1416},
        {320, 240, 100, 13, 3.1416, 5.236}, {270, 240, 50, 13, 3.1416, 0},
        {345, 283, 50, 13, 5.236, 2.1},     {345, 283, 0, 13, 0, 0},
        {345, 283, 50, 11, 5.236, 2.1},     {345, 197, 50, 11, 1.0472, 4.15},
        {345, 197, 0, 11, 0, 0},            {345, 197, 50, 9, 1.0472, 4.15},
        {270, 240, 50, 9, 3.1416, 0},       {270, 240, 0, 9, 0, 0},
        {320, 240, 99, 9, 1.16, 3.1416},    {320, 240, 99, 13, 3.32, 3.4},
    };
    drawEmblemSteps(emblem, static_cast<int>(std::size(emblem)));
    setTextColour(15);
}

// Needs loadTilePictures to have succeeded, since both tiles are drawn from the pictures it
// stores.
void showClickToContinue() {
    drawPicture(8, 150, 20);
    drawPicture(8, 458, 20);
    moveTextCursor(30, 33);
    printText("Click to continue.");
    platform::announce("Welcome to VORENDAL. Click to continue.");
}

void exitProgram() {
    clearScreen();
    leaveGraphicsMode();
}

StartUpResult startUp(Session& session) {
    Game& game = session.game;
    if (mouseInit() == 0) return fatal(kNoVgaMessage);
    seedRandom(session.randomSource, platform::timeOfDay());
    if (!enterGraphicsMode()) return fatal(kNoVgaMessage);
    setPalette(kGamePalette);
    showTitleScreen();
    // Must come before dealAheadFor below, which takes these preferences.
    session.preferences = loadPreferences(session.solvableDealsByDefault);
    fillNoCell(game.board);
    if (!loadTilePictures()) return fatal(kNoPicturesMessage);
    setNoBoard(game.state.setup);
    game.state.position.hexGrid = 0;  // the board with no cells is square
    readMenus(session.menus, MenuSetId::Game);

    showClickToContinue();
    // The thinking thread makes deals ahead while the title waits.
    dealAheadFor(session.hintBudget, session.preferences, false);
    dealAheadPass(session.hintSearch, session.hintBudget);
    // Lasts until the function returns, so the title has the input focus for the whole wait.
    const InputFocusScope title(platform::InputFocus::Title);
    waitAnyInput();
    return {true, nullptr};
}

}  // namespace vorendal
