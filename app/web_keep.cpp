#include "app/web_keep.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "files/dos_files.h"
#include "files/game_file.h"
#include "model/clock.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"
#include "ui/screen_frames.h"

namespace vorendal {

namespace {

bool gameOnScreen = false;

// The kept record: a line of the clock's seconds, whether the game had
// changed and its file name, then the saved game's own text.
constexpr std::string_view kKeptMark = "Vorendal kept game 1";

std::optional<std::string> keptText(const Game& game) {
    if (!gameOnScreen) return std::nullopt;
    const GameState& s = game.state;
    // Only a game under way: a finished one, or one not yet begun, goes.
    if (s.gameOver != 0 || s.moveCount == 0) return std::string();
    std::string text(kKeptMark);
    text += '\n' + std::to_string(static_cast<long>(playingTimeAt(s, now()) * 1000)) + ' ' +
            std::to_string(s.gameChanged) + ' ' + s.currentFileName + '\n';
    return text + savedGameText(game);
}

struct Kept {
    long milliseconds = 0;
    int changed = 0;
    std::string fileName;
    SavedGame game;
};

std::optional<Kept> readKept(std::string_view text, const Preferences& preferences) {
    if (text.substr(0, kKeptMark.size()) != kKeptMark || text.size() <= kKeptMark.size() ||
        text[kKeptMark.size()] != '\n')
        return std::nullopt;
    text.remove_prefix(kKeptMark.size() + 1);
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    Kept k;
    const char* p = line.data();
    const char* last = line.data() + line.size();
    auto r = std::from_chars(p, last, k.milliseconds);
    if (r.ec != std::errc() || r.ptr == last || *r.ptr != ' ' || k.milliseconds < 0) return std::nullopt;
    r = std::from_chars(r.ptr + 1, last, k.changed);
    if (r.ec != std::errc() || r.ptr == last || *r.ptr != ' ') return std::nullopt;
    k.fileName.assign(r.ptr + 1, last);
    const SavedGameResult saved = parseSavedGame(text.substr(end + 1), preferences.colourCount, preferences.level);
    if (!saved.ok()) return std::nullopt;
    k.game = saved.game;
    return k;
}

enum { kYes = 1, kNo = 2 };

// The game's message box with a question and Yes and No.
int askGoOn(ButtonTable& table) {
    mouseHide();
    static constexpr QuestionButton buttons[] = {{kYes, 49, "  Yes   "}, {kNo, 25, "   No   "}};
    static constexpr KeyAnswer keys[] = {{kEnter, kYes}, {'y', kYes}, {'Y', kYes},
                                         {kEscape, kNo}, {'n', kNo},  {'N', kNo}};
    const int answer = askQuestion(table, "Go on with the game you left?", buttons, keys);
    mouseHide();
    return answer == 0 ? kNo : answer;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

void fileBroughtIn(const Preferences& preferences, const std::string& name, const std::string& bytes) {
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : upper(name.substr(dot));
    // The browser names files in UTF-8; the game spells them in its code page.
    const std::string stem = gameName(name.substr(0, dot)).value_or(name.substr(0, dot));
    bool ok = false;
    if (extension == kGameExtension) {
        ok = parseSavedGame(bytes, preferences.colourCount, preferences.level).ok() &&
             writeFileSafely(diskName(fileNameFor(stem, kGameExtension)), bytes);
    } else if (extension == kBoardExtension) {
        ok = parseSavedBoard(bytes).ok() &&
             writeFileSafely(diskName(fileNameFor(stem, kBoardExtension)), bytes);
    }
    if (ok) return;
    // Over whatever dialog may be open: the message keeps its own area.
    showMessage("Can't load file.");
}

// The page calls these while the session runs: a page never ends it.
void startPageServices(const Session& session) {
    platform::setGameKeeper([&session] { return keptText(session.game); });
    platform::setFileBroughtIn([&session](const std::string& name, const std::string& bytes) {
        fileBroughtIn(session.preferences, name, bytes);
    });
}

void setGameOnScreen(bool onScreen) { gameOnScreen = onScreen; }

Screen offerKeptGame(Session& session) {
    const std::optional<Kept> kept = readKept(platform::keptGame(), session.preferences);
    if (!kept) {
        platform::dropKeptGame();
        return Screen::MainMenu;
    }
    const int answer = askGoOn(session.buttons);
    platform::dropKeptGame();
    if (answer != kYes) return Screen::MainMenu;
    resetMarks(session.view);
    const float t = now();
    Game& game = session.game;
    applySavedGame(game, kept->game, kept->fileName, t);
    GameState& s = game.state;
    restoreClock(s, t, static_cast<float>(kept->milliseconds / 1000.0));  // to the millisecond
    s.gameChanged = kept->changed;
    s.scoreSlot = scoreSlotFor(s.gameColourCount, s.gameLevel);
    session.view.markState = kNoMarks;
    drawGameScreen(session.menus, game, session.view);
    return Screen::ContinueGame;
}

Screen exitToTitle() {
    platform::keepGame();
    gameOnScreen = false;
    showTitleScreen();
    drawPicture(8, 150, 20);
    drawPicture(8, 458, 20);
    moveTextCursor(30, 33);
    printText("Click to continue.");
    platform::announce("Welcome to VORENDAL. Click to continue.");
    waitAnyInput();
    return Screen::MainMenu;
}

}  // namespace

Screen startPage(Session& session, Screen next) {
    startPageServices(session);
    return next == Screen::MainMenu ? offerKeptGame(session) : next;
}

Screen pageScreen(Screen next) {
    if (next == Screen::Exit) next = exitToTitle();
    setGameOnScreen(next == Screen::ContinueGame);
    return next;
}

}  // namespace vorendal
