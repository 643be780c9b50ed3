// Benchmark, not a test: how long after a move on board 1 the game screen
// shows the count of movable tiles, on the real platform. Runs the game
// screen's idle passes until the count is complete and prints the time.
#include <chrono>
#include <cstdio>

#include "app/game_screen.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "ui/screen_frames.h"
#include "model/setup.h"
#include "platform/platform.h"
#include "ui/menus.h"
#include "ui/input.h"
#include "app/board_moves.h"

using namespace vorendal;

int main(int argc, char** argv) {
    if (argc != 2 || !enterGraphicsMode()) return 2;
    setPalette(kGamePalette);
    if (!loadTilePictures(argv[1])) return 2;
    MenuSet menus;
    readMenus(menus, MenuSetId::Game);
    ButtonTable buttons;
    Game game;
    BoardView view;
    Random randomSource;
    double worst = 0, total = 0;
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        game = Game{};
        setBuiltInBoard(game.state.setup, 1);
        prepareNewGame(game, 6, 3, randomSource);
        colourBoard(game, randomSource, platform::timeOfDay() + round);
        drawGameScreen(menus, game, view);
        // Make the first legal move, as a click would.
        const auto jump = firstLegalJump(game);
        if (!jump) continue;
        performMove(game, jump->from, jump->to);
        const auto start = std::chrono::steady_clock::now();
        // The game screen's passes: a key, the mouse, one idle pass.
        while (!game.state.position.possibleReady && !sessionEnding()) {
            readKey();
            mouseShow();
            mouseQuery(0);
            const bool counting = !game.state.position.possibleReady;
            endOfGameCheck(buttons, game);
            idlePass(counting);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        if (ms > worst) worst = ms;
    }
    leaveGraphicsMode();
    std::printf("possible_after_move_ms: mean %.2f worst %.2f (%d moves, %d tiles)\n",
                total / rounds, worst, rounds, 103);
    return 0;
}
