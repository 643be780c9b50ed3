// A saved game (.TGM) read from any bytes. A game that is taken in must be
// one the game can hold: written again it reads again with the same
// content, and its moves can all be taken back and made again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/game_file.h"
#include "model/history.h"
#include "model/rules.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

namespace {

void checkSameGame(const SavedGame& a, const SavedGame& b) {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kHeaderCol; ++c) FUZZ_CHECK(a.board.at(c, r) == b.board.at(c, r));
    FUZZ_CHECK(a.level == b.level);
    FUZZ_CHECK(a.hexGrid == b.hexGrid);
    FUZZ_CHECK(a.tileCount == b.tileCount);
    FUZZ_CHECK(a.moveCount == b.moveCount);
    FUZZ_CHECK(a.boardNumber == b.boardNumber);
    FUZZ_CHECK(a.colourCount == b.colourCount);
    FUZZ_CHECK(a.primaryCount == b.primaryCount);
    FUZZ_CHECK(a.colourLimit == b.colourLimit);
    FUZZ_CHECK(a.customBoardName == b.customBoardName);
    FUZZ_CHECK(a.history.historyCount == b.history.historyCount);
    FUZZ_CHECK(a.history.redoCount == b.history.redoCount);
    for (int k = 0; k <= a.history.historyCount; ++k) FUZZ_CHECK(a.history.moves[k] == b.history.moves[k]);
    for (int k = 0; k <= a.history.redoCount; ++k) FUZZ_CHECK(a.history.redos[k] == b.history.redos[k]);
}

void checkTileList(const Game& g) {
    int tiles = 0;
    for (int r = 1; r <= rowCount(g.state.position.hexGrid); ++r)
        for (int c = g.board.first(r); c <= g.board.last(r); ++c) {
            const int code = g.board.at(c, r);
            FUZZ_CHECK(code >= 0 && code <= 8);
            if (code >= 1 && code <= 7) ++tiles;
        }
    FUZZ_CHECK(tiles == g.state.position.tileCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The live preferences a colour count of 0 falls back on.
    static constexpr int kColours[] = {1, 3, 6, 7};
    const int liveColours = kColours[size % 4];
    const int liveLevel = liveColours < 6 ? 1 : 1 + static_cast<int>(size / 4 % 5);

    const SavedGameResult read = parseSavedGame(text, liveColours, liveLevel);
    if (!read.ok()) return 0;
    const SavedGame& saved = read.game;
    FUZZ_CHECK(saved.colourCount == 1 || saved.colourCount == 3 || saved.colourCount == 6 ||
               saved.colourCount == 7);
    FUZZ_CHECK(saved.level >= 1 && saved.level <= 5);
    FUZZ_CHECK(saved.elapsedSeconds >= 0);

    Game g;
    applySavedGame(g, saved, "FUZZ.TGM", 1000.0f);
    checkTileList(g);

    // Written again: it reads again, the same game, and from then on the
    // same bytes.
    const std::string text2 = savedGameText(g);
    const SavedGameResult again = parseSavedGame(text2, liveColours, liveLevel);
    FUZZ_CHECK(again.ok());
    checkSameGame(saved, again.game);
    Game g2;
    applySavedGame(g2, again.game, "FUZZ.TGM", 1000.0f);
    FUZZ_CHECK(savedGameText(g2) == text2);

    // Every move taken back, then made again.
    while (g.history.historyCount > 0) {
        undoMove(g, 1000.0f);
        checkTileList(g);
    }
    while (g.history.redoCount > 0) {
        FUZZ_CHECK(redoMove(g).has_value());  // every undone move read is legal
        checkTileList(g);
    }
    return 0;
}
