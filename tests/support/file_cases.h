// Every file the game writes and every file it reads, each with what
// writes or reads it: the cases the file-safety tests run on every machine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "files/file_rules.h"
#include "files/game_file.h"
#include "files/help_file.h"
#include "files/pictures.h"
#include "files/preferences.h"
#include "files/ready_deals.h"
#include "files/score_file.h"
#include "model/board.h"
#include "model/setup.h"
#include "solver/deal.h"
#include "tests/model/played_games.h"
#include "tests/support/harness.h"
#include "tests/support/ready_deal.h"

namespace vorendal::testing {

// Board 20 as a .BRD holds it.
inline std::string boardText() {
    Board b;
    loadLevel(b, 20);
    std::string text;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) text += numberLine(b.cells[r][c]);
    return text;
}

// A deal made on a built-in board under "Rainbow" "Harder".
inline ReadyDeal dealOn(int board) { return madeDeal(board, 6, 5, 1000.0); }

// Every writer, over a file already there.
struct Writer {
    const char* name;
    const char* file;
    std::function<bool()> write;
};
inline std::vector<Writer> writers() {
    const Game g = newGame(1, 6, 3, 1000.0);
    return {
        {"a file", "NOTES.TXT", [] { return writeFileSafely("NOTES.TXT", "new"); }},
        {"a game", "GAME.TGM", [g] { return writeGameFile("GAME.TGM", g); }},
        {"a board", "RING.BRD", [g] { return writeBoardFile("RING.BRD", g.board, 1, 104); }},
        {"the preferences", kPreferencesFile,
         [] {
             // VORENDAL.OPT comes with them; only VORENDAL.PRF is under test here.
             const bool written = writePreferences({7, 1, 0, 5});
             std::error_code ignored;
             std::filesystem::remove(kOptionsFile, ignored);
             return written;
         }},
        {"the deals made ahead", kReadyDealsFile, [] { return writeReadyDeals({}); }},
        {"a high score", kScoreFile, [] { return storeScoreRecords(1, 4, 4, {23, 65, "Ann"}); }},
    };
}

// Every reader, and a file of its kind that it reads.
struct Reader {
    const char* name;
    const char* file;
    std::string good;
    size_t largest;
    std::function<bool()> read;  // whether the file was taken
};
inline std::vector<Reader> readers() {
    const std::string game = savedGameText(newGame(1, 6, 3, 1000.0));
    return {
        {"a game", "GAME.TGM", game, kLargestGameFile, [] { return readGameFile("GAME.TGM", 6, 3).ok(); }},
        {"a board", "RING.BRD", boardText(), kLargestBoardFile, [] { return readBoardFile("RING.BRD").ok(); }},
        {"the preferences", kPreferencesFile, "7 1 0 5", kLargestPreferencesFile,
         [] { return loadPreferences() == Preferences{7, 1, 0, 5}; }},
        {"the high scores", kScoreFile, withScoreRecord("", 1, 4, {23, 65, "Ann"}), kLargestScoreFile,
         [] { return loadScoreRecord(1, 4).has_value(); }},
        {"the help", kHelpFile, "xxHelp\\", kLargestHelpFile,
         [] {
             HelpFile f;
             return openHelpFile(f) && readHelpTopic(f, 1) == "Help";
         }},
        {"the pictures", kPictureFile, bytesOf(VORENDAL_PIC_FILE), kLargestPictureFile,
         [] { return readTilePictures().has_value(); }},
        {"the deals made ahead", kReadyDealsFile, readyDealsText({dealOn(7)}), kLargestReadyDealsFile,
         [] { return loadReadyDeals().size() == 1; }},
    };
}

// The reader takes its good file, and the file padded up to the largest
// of its kind, but not one byte more (blanks or zero bytes, which every
// reader passes over). Leaves no file behind.
inline void expectTakenUpToItsSize(const Reader& r) {
    const std::string name = r.name;
    ASSERT_LE(r.good.size(), r.largest) << name;
    writeBytes(r.file, r.good);
    EXPECT_TRUE(r.read()) << name << ": the good file";
    const char pad = std::string_view(r.file) == kScoreFile ? '\0' : ' ';
    writeBytes(r.file, r.good + std::string(r.largest - r.good.size(), pad));
    EXPECT_TRUE(r.read()) << name << ": as large as its kind can be";
    writeBytes(r.file, r.good + std::string(r.largest - r.good.size() + 1, pad));
    EXPECT_FALSE(r.read()) << name << ": larger";
    std::filesystem::remove(r.file);
}

}  // namespace vorendal::testing
