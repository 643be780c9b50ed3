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
    // The board cursor of the keys: a cell (row 0 before it is first
    // placed on this board), drawn over the cell while shown.
    Cell cursor{0, 0};
    bool cursorShown = false;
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
// No marks and no cursor, without drawing: before the board is replaced.
void resetMarks(BoardView& v);

// The board cursor. Its cells are the board's cells, tiles and empty
// cells alike.
enum class CursorMove { Left, Right, Up, Down };
// The first cell of the top row that has one; row 0 on a board without cells.
Cell firstBoardCell(const Game& g);
// Where a move takes the cursor from `from`: the next cell of its row to
// the left or right; or in the row above or below, the cell whose centre
// is nearest in x (the left one of two as near). At an edge it stays.
Cell cursorStep(const Game& g, Cell from, CursorMove m);
// Draws the cursor's frame over its cell while it is shown. The frame
// keeps to the cell's rim, clear of the marks in its middle.
void drawCursor(const Game& g, const BoardView& v);
// Takes the cursor off the screen: its cell as it is, with its mark.
void hideCursor(const Game& g, BoardView& v);

}  // namespace vorendal
