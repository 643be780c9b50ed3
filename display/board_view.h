// The board on the screen: where each cell is drawn, which cell a pixel
// belongs to, the tile pictures and the selection marks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "files/pictures.h"
#include "model/click.h"
#include "model/rules.h"

namespace vorendal {

// The marks on the board on the screen: Show All's, or a selection's.
struct BoardView {
    MarkMap markMap = {};  // mark drawn on each cell
    int markState = kNoMarks;
    Cell selectedCell{0, 0};
};

// The tile pictures and emblems of VORENDAL.PIC, read once at start-up
// and drawn from then on by every screen.
extern PictureWords tilePictures;

// Reads the pictures file whole; false (and the pictures untouched) when
// it cannot be read, holds fewer than 2,571 numbers or one out of range.
bool loadTilePictures(std::string_view fileName = kPictureFile);

void drawPicture(int picture, int x, int y);

struct Pixel {
    int x;
    int y;
};
Pixel cellToPixel(int hexGrid, Cell c);
Cell pixelToCell(int hexGrid, int x, int y);

void drawCell(const Game& g, Cell c);
// The cells, then the marks the view records.
void drawBoard(const Game& g, BoardView& v);
void drawMark(const Game& g, BoardView& v, Cell c);
void markSelection(const Game& g, BoardView& v);
void clearMarks(const Game& g, BoardView& v);
// Takes off every mark MarkMap records, drawing each cell as the board
// holds it now; markState 0.
void eraseMarks(const Game& g, BoardView& v);
void resetMarks(BoardView& v);

}  // namespace vorendal
