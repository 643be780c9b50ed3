/*
 * Converts deals between game, memory and text, and lets none in from a file without proof. A line
 * is first parsed onto a freshly loaded board template, then gameOfDeal builds a real game from it
 * and replays its jumps; parseReadyDeals keeps the deal only if both succeed. Reading and writing
 * share one walk over the board, which gives each digit of the tile word its cell.
 */
#include "files/ready_deals.h"

#include <algorithm>
#include <charconv>

#include "files/file_rules.h"
#include "model/setup.h"

namespace vorendal {

namespace {

// Colour counts 1 and 3 go with level 1 alone, 6 and 7 with levels 1 to 5, which makes 2 + 2 * 5 =
// 12 settings a board.
bool validSetting(int colours, int level) {
    if (colours == 1 || colours == 3) return level == 1;
    return (colours == 6 || colours == 7) && level >= 1 && level <= 5;
}

// Whether the scheme deals this colour: the shifted colours of "Single"
// and "2 Primary", any colour up to the limit otherwise.
bool schemeColour(int colours, int shift, int code) {
    // With 6 or 7 colours the shift plays no part in the check.
    if (colours >= 4) return code >= 1 && code <= colourLimitFor(colours);
    for (int base = 1; base <= colours; ++base)
        if (shiftedColour(base, shift) == code) return true;
    return false;
}

// The tile positions of a board in the order they are dealt.
template <typename Visit>
void eachPosition(const Board& b, int hexGrid, Visit visit) {
    // Row by row, left to right, skipping cells that are kNoCell. The tile word in the file relies
    // on this order: changing it would put the digits of stored deals on other cells.
    for (int r = 1; r <= lastRow(hexGrid); ++r)
        for (int c = rangeFirst(b, r); c <= rangeLast(b, r); ++c)
            if (b.at(c, r) != kNoCell) visit(Cell{c, r});
}

// A line read as a C++ stream reads it with >>, but without a stream,
// which would bring every C++ locale into the browser's download: blanks
// are the C locale's white space, a number is a sign and digits.
struct LineReader {
    std::string_view text;
    size_t at = 0;
};

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void skipBlanks(LineReader& r) {
    while (r.at < r.text.size() && blank(r.text[r.at])) ++r.at;
}

// False, past what it took, when what follows the blanks is no int.
bool readInt(LineReader& r, int& value) {
    skipBlanks(r);
    const size_t from = r.at;
    if (r.at < r.text.size() && (r.text[r.at] == '+' || r.text[r.at] == '-')) ++r.at;
    while (r.at < r.text.size() && r.text[r.at] >= '0' && r.text[r.at] <= '9') ++r.at;
    std::string_view number = r.text.substr(from, r.at - from);
    // std::from_chars takes a minus sign but no plus, so the plus is dropped first. A lone sign
    // leaves no digits and fails, as does a number too large for an int.
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    const auto got = std::from_chars(number.data(), number.data() + number.size(), value);
    return got.ec == std::errc() && got.ptr == number.data() + number.size();
}

// The characters up to the next blank.
std::string_view readWord(LineReader& r) {
    skipBlanks(r);
    const size_t from = r.at;
    while (r.at < r.text.size() && !blank(r.text[r.at])) ++r.at;
    return r.text.substr(from, r.at - from);
}

std::optional<ReadyDeal> parseLine(std::string_view line) {
    LineReader in{line};
    ReadyDeal d;
    if (!readInt(in, d.boardNumber) || !readInt(in, d.colourCount) || !readInt(in, d.level) ||
        !readInt(in, d.colourShift))
        return std::nullopt;
    const std::string_view tiles = readWord(in);
    if (tiles.empty()) return std::nullopt;
    if (d.boardNumber < 1 || d.boardNumber > 30 || !validSetting(d.colourCount, d.level)) return std::nullopt;
    if (d.colourShift != 0 && d.colourShift != 2 && d.colourShift != 4) return std::nullopt;
    // The template supplies all that the line does not hold, including the header cell from which
    // the grid kind is read next.
    loadLevel(d.board, d.boardNumber);
    const int hexGrid = d.board.at(kHeaderCol, 1);
    size_t at = 0;
    bool fits = true;
    eachPosition(d.board, hexGrid, [&](Cell c) {
        // The length is tested before the digit is read, so a word that is too short clears `fits`
        // instead of reading past its end.
        if (at >= tiles.size() || tiles[at] < '1' || tiles[at] > '7') {
            fits = false;
            return;
        }
        d.board.at(c) = static_cast<int16_t>(tiles[at++] - '0');
    });
    // A word with digits left over after the last position is refused too.
    if (!fits || at != tiles.size()) return std::nullopt;
    // The way down, four numbers a jump; one cut short by the line's end
    // is left out.
    for (;;) {
        int n[4];
        int got = 0;
        while (got < 4 && readInt(in, n[got])) ++got;
        // Fewer than four numbers end the list. With "3 4 5" at the end of the line the reader
        // stands at its end, so the three are dropped and the deal is kept; with "3 4 x" it stops
        // before the x and the whole line is refused. A carriage return counts as a blank and does
        // no harm.
        if (got < 4) return in.at >= line.size() ? std::optional<ReadyDeal>(d) : std::nullopt;
        // Bounds the memory that one line can claim: a 201st jump refuses the deal.
        if (d.line.size() >= 200) return std::nullopt;
        d.line.push_back({{n[0], n[1]}, {n[2], n[3]}});
    }
}

}  // namespace

ReadyDeal readyDealOf(const Game& dealt, const std::vector<Jump>& line) {
    ReadyDeal d;
    d.boardNumber = dealt.state.setup.boardNumber;
    d.colourCount = dealt.state.setup.gameColourCount;
    d.level = dealt.state.setup.gameLevel;
    d.colourShift = dealt.state.setup.colourShift;
    d.board = dealt.board;
    d.line = line;
    return d;
}

bool dealFor(const ReadyDeal& d, int boardNumber, int colourCount, int level) {
    return d.boardNumber == boardNumber && d.colourCount == colourCount && d.level == level;
}

std::optional<Game> gameOfDeal(const ReadyDeal& d) {
    if (d.boardNumber < 1 || d.boardNumber > 30 || !validSetting(d.colourCount, d.level)) return std::nullopt;
    Game g;
    Random unused;
    setBuiltInBoard(g.state.setup, d.boardNumber);
    prepareNewGame(g, d.colourCount, d.level, unused);
    // Set after prepareNewGame so that the deal's own shift is the one that stands.
    g.state.setup.colourShift = d.colourShift;
    // This refers to the game's own board, which must stay the bare template until the checks
    // pass; the colours go into a copy.
    const Board& template_ = g.board;
    Board coloured = template_;
    int tiles = 0;
    bool fits = true;
    eachPosition(template_, g.state.position.hexGrid, [&](Cell c) {
        const int code = d.board.at(c);
        if (!schemeColour(d.colourCount, d.colourShift, code)) fits = false;
        coloured.at(c) = static_cast<int16_t>(code);
        ++tiles;
    });
    // Only template positions were copied from the deal, so any other cell in which its board
    // differs from the template, such as a tile off the board, makes the two unequal.
    if (!fits || !(coloured == d.board)) return std::nullopt;
    g.board = coloured;
    g.state.position.tileCount = tiles;
    // The list and the tile count must match the coloured board before lineSolves plays the jumps
    // on this game.
    rebuildTileList(g);
    if (!lineSolves(g, d.line)) return std::nullopt;
    return g;
}

std::vector<ReadyDeal> parseReadyDeals(std::string_view text) {
    std::vector<ReadyDeal> deals;
    for (size_t at = 0; at < text.size() && deals.size() < kMostReadyDeals;) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::optional<ReadyDeal> d = parseLine(text.substr(at, end - at));
        // A last line without a line feed has `end` at the text's size, so this steps past it and
        // ends the loop.
        at = end + 1;
        if (!d || !gameOfDeal(*d)) continue;
        bool taken = false;
        // The colour shift is not compared: two deals that differ only in shift or colours count
        // as the same, and the earlier line wins.
        for (const ReadyDeal& e : deals) taken = taken || dealFor(e, d->boardNumber, d->colourCount, d->level);
        if (!taken) deals.push_back(*d);
    }
    return deals;
}

std::string readyDealsText(const std::vector<ReadyDeal>& deals) {
    std::string text;
    for (const ReadyDeal& d : deals) {
        text += std::to_string(d.boardNumber) + " " + std::to_string(d.colourCount) + " " +
                std::to_string(d.level) + " " + std::to_string(d.colourShift) + " ";
        // The grid kind comes from the board's own header cell, as in parseLine, so both walk the
        // same positions. One digit a tile is enough for codes 1 to 7.
        eachPosition(d.board, d.board.at(kHeaderCol, 1), [&](Cell c) { text += static_cast<char>('0' + d.board.at(c)); });
        for (const Jump& j : d.line)
            text += " " + std::to_string(j.from.col) + " " + std::to_string(j.from.row) + " " +
                    std::to_string(j.to.col) + " " + std::to_string(j.to.row);
        text += "\r\n";
    }
    return text;
}

std::vector<ReadyDeal> loadReadyDeals() {
    const auto text = readWholeFile(kReadyDealsFile, kLargestReadyDealsFile);
    if (!text) return {};
    return parseReadyDeals(*text);
}

bool writeReadyDeals(const std::vector<ReadyDeal>& deals) {
    return writeFileSafely(kReadyDealsFile, readyDealsText(deals));
}

}  // namespace vorendal
