#include "app/world.h"

#include "display/board_view.h"
#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialogs.h"
#include "ui/menus.h"
#include "ui/mymo.h"

namespace vorendal {

Game game;
Preferences preferences;
Random randomSource;
HintSearch hintSearch;
HintBudget hintBudget;

float now() { return static_cast<float>(platform::timeOfDay()); }

void resetWorld() {
    game = Game{};
    preferences = defaultPreferences;
    randomSource = Random{};
    hintSearch.thread.reset();  // the thinking stops before its search goes
    hintSearch = HintSearch{};
    canvas = Canvas{};
    boardView = BoardView{};
    toolkit = Toolkit{};
    menuSet = MenuSet{};
    takeCloseRequest();  // a close of an earlier run is not this one's
}

}  // namespace vorendal
