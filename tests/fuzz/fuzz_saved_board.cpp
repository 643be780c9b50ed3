// A saved board (.BRD) read from any bytes. A board that is taken in, put
// into the editor's form and saved again, reads again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/game_file.h"
#include "model/board_edit.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SavedBoardResult read = parseSavedBoard(text);
    if (!read.ok()) return 0;
    const int hexGrid = read.board.hexGrid;
    FUZZ_CHECK(hexGrid == 0 || hexGrid == 1);

    Game g;
    applySavedBoard(g, read.board, "FUZZ.BRD");
    FUZZ_CHECK(g.state.setup.boardKind == BoardKind::custom);

    Board edit = read.board.board;
    const int tiles = toEditingForm(edit, hexGrid);
    FUZZ_CHECK(tiles >= 0 && tiles <= shapeCellCount(hexGrid));
    const SavedBoardResult again = parseSavedBoard(savedBoardText(edit, hexGrid, tiles));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.board.hexGrid == hexGrid);
    // Saved a second time from its editing form, the same board.
    Board edit2 = again.board.board;
    FUZZ_CHECK(toEditingForm(edit2, hexGrid) == tiles);
    FUZZ_CHECK(savedBoardText(edit2, hexGrid, tiles) == savedBoardText(edit, hexGrid, tiles));
    return 0;
}
