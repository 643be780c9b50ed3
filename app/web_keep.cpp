#include "app/web_keep.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/kept_game.h"
#include "app/session.h"
#include "app/start_file.h"
#include "app/startup.h"
#include "display/board_view.h"
#include "model/clock.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "ui/brought_in.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen_frames.h"

namespace vorendal {

namespace {

// Set by pageScreen for ContinueGame only and read by keptText, so the keeper supplies nothing
// while another screen runs.
bool gameOnScreen = false;

// What the page keeps: nothing while the game screen does not run, so that
// what was kept stays; there, the game when it is worth keeping, or "".
std::optional<std::string> keeperText(const Game& game) {
    if (!gameOnScreen) return std::nullopt;
    return keptText(game, now());
}

// The page calls these while the session runs: a page never ends it.
void startPageServices(const Session& session) {
    platform::setGameKeeper([&session] { return keeperText(session.game); });
    setFileSource({platform::filesBroughtIn, [] {
                       std::vector<FileBytes> files;
                       for (auto& f : platform::takeFilesBroughtIn())
                           files.push_back({std::move(f.first), std::move(f.second)});
                       return files;
                   }});
}

void setGameOnScreen(bool onScreen) { gameOnScreen = onScreen; }

// The kept game to offer, held by this page: the most recent that no
// other open page holds, read whole; one that cannot be read is dropped.
std::optional<std::pair<std::string, KeptGame>> keptGameToOffer(const Preferences& preferences) {
    std::vector<KeptEntry> entries = readKeptList(platform::listKeptGames());
    for (;;) {
        const std::optional<KeptEntry> e = keptToOffer(entries);
        if (!e) return std::nullopt;
        for (KeptEntry& other : entries)
            if (other.id == e->id) other.held = true;
        // Another page may have taken it since the list was read.
        if (!platform::holdKeptGame(e->id)) continue;
        std::optional<KeptGame> kept = readKept(platform::readKeptGame(e->id), preferences);
        if (kept) return std::make_pair(e->id, std::move(*kept));
        platform::dropKeptGame(e->id);
    }
}

Screen offerKeptGame(Session& session) {
    const auto offered = keptGameToOffer(session.preferences);
    if (!offered) return Screen::MainMenu;
    if (!askYesOrNo(session.buttons, "Go on with the game you left?")) {
        platform::dropKeptGame(offered->first);
        return Screen::MainMenu;
    }
    resetMarks(session.view);
    takeBackKept(session.game, offered->second, now());
    session.view.markState = kNoMarks;
    drawGameScreen(session.menus, session.game, session.view);
    // The offered record goes, and the game is kept at once as this
    // page's own, which the offered record may have been (after "Exit"):
    // in one go, with nothing of the page's in between.
    platform::dropKeptGame(offered->first);
    setGameOnScreen(true);
    platform::keepGameNow();
    return Screen::ContinueGame;
}

// The title again, then what a new page asks: the game just kept is
// offered back, so that a new game in this page does not take its place.
Screen exitToTitle(Session& session) {
    platform::keepGameNow();
    gameOnScreen = false;
    showTitleScreen();
    showClickToContinue();
    {
        const InputFocusScope title(platform::InputFocus::Title);
        waitAnyInput();
    }
    return offerKeptGame(session);
}

}  // namespace

Screen startPage(Session& session, Screen next) {
    startPageServices(session);
    if (next != Screen::MainMenu) return next;
    // A file the page was launched with, or brought in while the title
    // showed, opens in place of the main menu, as a file named to the
    // desktop's program does; what was kept stays for later.
    if (filesBroughtIn()) {
        const Preferences& p = session.preferences;
        const auto file = takeBroughtIn(session.buttons, p.colourCount, p.level, nullptr);
        if (file)
            if (const auto opened = openBroughtIn(session, *file)) return *opened;
    }
    return offerKeptGame(session);
}

Screen pageScreen(Session& session, Screen next) {
    if (next == Screen::Exit) next = exitToTitle(session);
    setGameOnScreen(next == Screen::ContinueGame);
    return next;
}

}  // namespace vorendal
