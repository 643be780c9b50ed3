#include "app/dispatcher.h"

#include <cstdio>

#include "app/game_screen.h"
#include "app/screens.h"
#include "app/startup.h"
#include "app/world.h"
#include "ui/mymo.h"

namespace vorendal {

int runProgram() {
    const StartUpResult start = startUp();
    if (!start.ok) {
        std::printf("%s\n", start.fatalMessage);
        std::fflush(stdout);
        return 1;
    }
    // A close request on the title screen ends the program at once.
    Screen next = takeCloseRequest() ? Screen::Exit : Screen::StartGame;
    // Until the main menu is there, play starts on board 1.
    game.state.boardNumber = 1;
    for (;;) {
        switch (next) {
            case Screen::StartGame:
                next = startGame();
                break;
            case Screen::EnterGame:
                next = enterGameScreen();
                break;
            case Screen::ContinueGame:
                next = runGameLoop();
                break;
            case Screen::Exit:
            case Screen::Quit:
                exitProgram();
                return 0;
        }
    }
}

}  // namespace vorendal
