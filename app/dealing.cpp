#include "app/dealing.h"

#include "app/hint.h"
#include "display/canvas.h"
#include "model/setup.h"
#include "platform/platform.h"
#include "solver/deal.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

namespace {

// A wait shorter than this shows nothing.
constexpr double kSayDealingAfter = 0.3;
// The longest wait: then the colouring in hand is played as the set-up
// rules dealt it, and the hint thinks on it as on any board. (The deals
// made ahead have no such limit.)
constexpr double kLongestDeal = 8;

#ifdef __EMSCRIPTEN__
constexpr int64_t kStepNodes = 4'000;  // the page's one thread: a frame's worth
#else
constexpr int64_t kStepNodes = 30'000;  // shared out over every core
#endif

// The dealt colours into the game, as colourBoard leaves them.
void putDeal(Game& g, const Game& dealt) {
    g.board = dealt.board;
    g.state.setup.colourShift = dealt.state.setup.colourShift;
    g.state.position.tileCount = dealt.state.position.tileCount;
    rebuildTileList(g);
}

// Deals on the prepared game until a colouring is known solvable or the
// longest wait is over, the screen alive meanwhile.
std::optional<Screen> dealSolvable(Session& session, Dealer& d) {
    DealBudget budget = session.dealBudget;
    if (budget.threads == 0) budget.threads = kHintThread ? coresUpTo(64) : 1;
    const double start = platform::timeOfDay();
    startDealing(d, session.game, start, budget);
    bool said = false;
    for (;;) {
        if (sessionEnding() || takeCloseRequest()) return Screen::Exit;
        const std::string key = readKey();
        if (key.size() == 1 && key[0] == kEscape) return Screen::MainMenu;
        if (stepDealing(d, kStepNodes, platform::timeOfDay())) return std::nullopt;
        double waited = platform::timeOfDay() - start;
        if (waited < 0) waited += 86400;  // past midnight
        if (waited >= kLongestDeal) return std::nullopt;
        if (!said && waited >= kSayDealingAfter) {
            drawNotice("Dealing...");
            said = true;
        }
        idlePass(true);
    }
}

}  // namespace

std::optional<Screen> dealTheBoard(Session& session) {
    Game& game = session.game;
    const GameSetup& s = game.state.setup;
    const bool solvable = session.preferences.solvableDeals && s.boardKind == BoardKind::builtIn;
    if (!solvable) {
        colourBoard(game, session.randomSource, platform::timeOfDay());
        return std::nullopt;
    }
    if (const auto ready = takeReadyDeal(session.hintSearch, s.boardNumber, s.gameColourCount, s.gameLevel)) {
        if (const auto dealt = gameOfDeal(*ready)) {
            putDeal(game, *dealt);
            learnTheDeal(session.hintSearch, game, ready->line);
            return std::nullopt;
        }
    }
    Dealer d;
    if (const auto left = dealSolvable(session, d)) {
        // Left before a board was dealt: no game to go back to.
        setNoBoard(game.state.setup);
        fillNoCell(game.board);
        clearTileList(game.tiles);
        game.state.position.tileCount = 0;
        return left;
    }
    putDeal(game, d.deal);
    clearScreen();
    if (d.done) learnTheDeal(session.hintSearch, game, d.line);
    return std::nullopt;
}

}  // namespace vorendal
