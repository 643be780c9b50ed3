/*
 * Keeps the best result for each built-in board and score slot. After a win, checkBestResult loads
 * the stored record, compares it, asks for a name and saves; showHighScore displays the record and
 * can erase it. A move count of 0 means that no score is stored, so erasing is simply writing a
 * default record.
 */
#include "app/high_score.h"

#include <cmath>

#include "display/canvas.h"
#include "model/clock.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/text_entry.h"

namespace vorendal {

namespace {

enum { kOkAnswer = 1, kEraseAnswer = 2 };

std::string twoDigits(int v) {
    // Keeps the last two digits: 7 gives "07" and 125 gives "25".
    v %= 100;
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

void drawHighScore(ButtonTable& buttons, const GameSetup& setup, const HighScoreRecord& r) {
    drawDialogBox(kEntryArea);
    moveTextCursor(13, 25);
    printLine(r.name);
    moveTextCursor(14, 25);
    printText("Move  : " + std::string(" ") + std::to_string(r.moveCount));
    moveTextCursor(15, 25);
    printLine("Time  : " + scoreTimeText(r.time));
    moveTextCursor(14, 40);
    printText("Level : " + levelName(setup.gameLevel));
    moveTextCursor(15, 40);
    printText("Tile  : " + schemeName(setup.gameColourCount));
    clearButtons(buttons);
    drawButton(buttons, kOkAnswer, kPushButton, 17, 49, "  OK   ", 1);
    drawButton(buttons, kEraseAnswer, kPushButton, 17, 25, " Erase ", 1);
}

// Escape, Enter and Ctrl+C or "  OK   " give 1, " Erase " 2.
int highScoreAnswer(const ButtonTable& buttons) {
    static constexpr KeyAnswer keys[] = {{kEscape, kOkAnswer}, {kEnter, kOkAnswer}, {kCtrlC, kOkAnswer}};
    const int answer = runDialog({.keys = keys, .buttons = &buttons, .lastButton = kEraseAnswer});
    // A dialog that ends without an answer counts as OK, so nothing is erased by accident.
    return answer == 0 ? kOkAnswer : answer;
}

}  // namespace

HighScoreRecord loadHighScore(const GameSetup& setup) {
    // A slot without a record and a failed read both give the default record; only the failure
    // shows a message.
    if (!isScoreRecord(setup.boardNumber, setup.scoreSlot)) return {};
    const auto r = loadScoreRecord(setup.boardNumber, setup.scoreSlot);
    if (r) return *r;
    showMessage("Can't load high score.");
    return {};
}

bool saveHighScore(const GameSetup& setup, const HighScoreRecord& r) {
    if (!isScoreRecord(setup.boardNumber, setup.scoreSlot)) return false;
    // The slot is passed as both first and last of the range, so one record is written.
    // eraseBoardScores passes 0 to the last category instead.
    if (storeScoreRecords(setup.boardNumber, setup.scoreSlot, setup.scoreSlot, r)) return true;
    platform::beep();
    return false;
}

bool eraseBoardScores(const GameSetup& setup) {
    if (setup.boardKind != BoardKind::builtIn || setup.boardNumber > 30) return false;
    if (storeScoreRecords(setup.boardNumber, 0, kScoreCategories - 1, HighScoreRecord{})) return true;
    platform::beep();
    return false;
}

int scoreTime(const GameClock& c) {
    const double t = shownPlayingTime(c);
    // Written as a negated test so that NaN is caught along with negative times. Both become the
    // longest time, which cannot win a tie on moves.
    if (!(t >= 0) || t > kMaxScoreTime) return kMaxScoreTime;
    // So 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int>(std::nearbyint(t));  // the default rounding: halves to even
}

std::string scoreTimeText(int seconds) {
    // For example, 754 seconds give 12:34.
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

bool checkBestResult(ButtonTable& buttons, const GameState& s) {
    if (!isScoreRecord(s.setup.boardNumber, s.setup.scoreSlot)) return false;
    // A count beyond what the file holds cannot be recorded.
    if (s.progress.moveCount > kMaxScoreMoves) return false;
    const HighScoreRecord best = loadHighScore(s.setup);
    // Taken before the name is asked for, so typing it does not lengthen the time.
    const int t = scoreTime(s.clock);
    // Fewer moves win whatever the time; equal moves need a shorter time. Against 20 moves in 90
    // seconds, 19 moves in 200 seconds is better, 20 in 80 is better, and 20 in 90 is not.
    const bool better = best.moveCount == 0 || s.progress.moveCount < best.moveCount ||
                        (s.progress.moveCount == best.moveCount && t < best.time);
    if (!better) return false;
    // The lambda ends the life of the saved area as soon as the name is entered, before the record
    // is written.
    const std::string name = [&buttons] {
        const SavedArea beneath(kEntryArea);
        return enterText(buttons, "You're the best player. Name:", OnClose::KeepText);
    }();
    return saveHighScore(s.setup, {s.progress.moveCount, t, name});
}

void showHighScore(ButtonTable& buttons, const GameState& s) {
    if (s.setup.boardKind != BoardKind::builtIn) return;
    const HighScoreRecord r = loadHighScore(s.setup);
    if (r.moveCount == 0) {
        showMessage("No score was recorded.");
        return;
    }
    const int answer = [&] {
        const SavedArea beneath(kEntryArea);
        drawHighScore(buttons, s.setup, r);
        return highScoreAnswer(buttons);
    }();
    if (answer == kEraseAnswer) saveHighScore(s.setup, HighScoreRecord{});
}

}  // namespace vorendal
