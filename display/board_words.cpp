/*
 * Builds a cell's description from its place, its contents and any mark the view shows there.
 */
#include "display/board_words.h"

namespace vorendal {

std::string colourName(int code) {
    static const char* const names[] = {"red", "orange", "yellow", "green", "blue", "purple", "grey"};
    // Code 1 reads names[0]; testing first keeps 0 from indexing before the array.
    return isTile(code) ? names[code - 1] : "";
}

std::string cellPlace(Cell c) { return "row " + std::to_string(c.row) + ", column " + std::to_string(c.col); }

std::string cellHolds(int code) { return isTile(code) ? colourName(code) + " tile" : "empty cell"; }

std::string cellWords(const Game& g, const BoardView& v, Cell c) {
    std::string words = cellPlace(c) + ", " + cellHolds(g.board.at(c));
    // An entry in the map counts only while markState is set.
    if (v.markMap[c.row][c.col] == 0 || v.markState == kNoMarks) return words;
    if (v.markState == kShowAll) return words + ", can move";
    return words + (c == v.selectedCell ? ", selected" : ", landing cell");
}

}  // namespace vorendal
