// Saved games and boards: one number per line, the header in column 18 of
// the board, then a game's move and redo rows and its custom-board name.
#include "files/game_file.h"

#include <algorithm>
#include <cmath>

#include "files/file_rules.h"
#include "model/board_edit.h"
#include "model/clock.h"

namespace vorendal {

namespace {

constexpr int kBoardNumbers = kBoardCols * kBoardRows;  // 231
constexpr int kMoveFields = 9;
constexpr int kRedoFields = 4;
constexpr int kLastGameCode = 8;   // a game holds 0 to 8 in its cells
constexpr int kLastBoardCode = 11;  // a board file 0 to 11 (templates 8 to 11)

bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }
// A comma ends a field, but next does not skip one ahead of a number as it skips spaces and line
// ends.
bool endsField(char c) { return isSeparator(c) || c == ','; }

// The read position and the first fault travel together, so a helper can return a plain false and
// the parser still knows the reason.
struct Reader {
    NumberReader in;
    FileFault fault = FileFault::none;
};

// The next number of the text, or false with the fault noted.
bool next(Reader& r, int& value) {
    const std::string_view t = r.in.text;
    while (r.in.pos < t.size() && isSeparator(t[r.in.pos])) ++r.in.pos;
    // Testing for the end after the separators are skipped keeps a text that stops early
    // (shortFile) apart from a field that is malformed.
    if (r.in.pos >= t.size()) {
        r.fault = FileFault::shortFile;
        return false;
    }
    const size_t start = r.in.pos;
    long v = 0;
    if (readNumber(r.in, v)) {
        value = static_cast<int>(v);
        return true;
    }
    // The number was refused, so its field is measured again from start to choose the fault: a
    // refused 40000 is all digits and gives beyond16Bits, while 12x or a lone minus sign gives
    // notNumber.
    size_t end = start;
    while (end < t.size() && !endsField(t[end])) ++end;
    std::string_view field = t.substr(start, end - start);
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
    const bool digits = !field.empty() &&
                        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    r.fault = digits ? FileFault::beyond16Bits : FileFault::notNumber;
    return false;
}

bool next16(Reader& r, int16_t& value) {
    int v = 0;
    if (!next(r, v)) return false;
    // The cast loses nothing as long as readNumber refuses values outside 16 bits.
    value = static_cast<int16_t>(v);
    return true;
}

// Fields left in the text: at least as many as the numbers still to read.
long fieldsLeft(const NumberReader& in) {
    // Counts each step from a separator or comma into other text without moving the read position,
    // so "5 \r\n-3 \r\n" counts as 2.
    long n = 0;
    bool inField = false;
    for (size_t i = in.pos; i < in.text.size(); ++i) {
        const bool ends = endsField(in.text[i]);
        if (!ends && !inField) ++n;
        inField = !ends;
    }
    return n;
}

bool readBoard(Reader& r, Board& b) {
    // The order, row by row with the columns inside, must stay the same as in boardLines.
    for (int row = 0; row < kBoardRows; ++row)
        for (int col = 0; col < kBoardCols; ++col)
            if (!next16(r, b.cells[row][col])) return false;
    return true;
}

// Row ranges inside the shape of the grid, 8 everywhere outside them,
// and nothing but codes 0 to lastCode inside.
FileFault checkBoard(const Board& b, int hexGrid, int lastCode) {
    // The ranges come from the file itself, so they are held against the grid's shape before
    // inPlayingRange relies on them below.
    for (int r = 1; r <= rowCount(hexGrid); ++r) {
        if (b.first(r) > b.last(r)) continue;  // no cells in this row
        if (b.first(r) < shapeFirst(hexGrid, r) || b.last(r) > shapeLast(hexGrid, r))
            return FileFault::badRowRange;
    }
    // This pass starts at row 0 and takes in every row of the array, so cells beyond the grid must
    // hold kNoCell too. It stops before the header column, whose values are checked by the
    // callers.
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kHeaderCol; ++c) {
            const int code = b.at(c, r);
            if (inPlayingRange(b, hexGrid, {c, r})) {
                if (code < 0 || code > lastCode) return FileFault::badCell;
            } else if (code != kNoCell) {
                return FileFault::badCell;
            }
        }
    }
    return FileFault::none;
}

// The moves taken back one by one from the saved board must each find
// the cells as the move left them, and the undone moves made again one
// by one must each be a jump the game's own colour limit allows: then
// undo and redo can never make a board the game could not have reached.
bool historyFits(const Board& board, int hexGrid, int colourLimit, const MoveHistory& h) {
    // Both passes work on a copy, so the board that was read stays as it is.
    Board b = board;
    // Slots run from 1 to the count with the newest move last, so the walk goes downwards. Slot 0
    // is not checked.
    for (int k = h.historyCount; k >= 1; --k) {
        const MoveRecord& m = h.moves[k];
        // The jump test comes first because the cells are straight from the file and are used as
        // board indexes only after it passes.
        if (!isJumpOnBoard(b, hexGrid, m.from(), m.over(), m.to())) return false;
        if (!jumpAllowed(m.fromCode, m.overCode, m.toCode, colourLimit) || !leftByMove(b, m)) return false;
        // Putting the three old codes back gives the board on which the next older move is then
        // checked.
        b.at(m.from()) = m.fromCode;
        b.at(m.over()) = m.overCode;
        b.at(m.to()) = m.toCode;
    }
    // Redo starts again from the saved board, not from the oldest position the loop above has
    // reached.
    b = board;
    for (int k = h.redoCount; k >= 1; --k) {
        const RedoRecord& r = h.redos[k];
        // A redo row holds no middle cell; it is worked out from the two ends.
        const Cell from = r.from(), to = r.to(), over = midpoint(from, to);
        if (!isJumpOnBoard(b, hexGrid, from, over, to)) return false;
        if (!jumpAllowed(b.at(from), b.at(over), b.at(to), colourLimit)) return false;
        // The jump is made on the copy because the next lower slot was recorded to follow it.
        setJumpCells(b, from, over, to);
    }
    return true;
}

bool isColourCount(int n) { return n == 1 || n == 3 || n == 6 || n == 7; }

// The name line: the rest of the last number's line is passed over, then
// leading spaces; the name runs to a comma or the line's end. False when
// no line follows.
bool readNameLine(NumberReader& in, std::string& name) {
    const std::string_view t = in.text;
    size_t p = in.pos;
    while (p < t.size() && t[p] == ' ') ++p;
    if (p < t.size() && t[p] == '\r') ++p;
    if (p < t.size() && t[p] == '\n') ++p;
    // Only one line end is passed over, so an empty name line still counts as present and gives an
    // empty name; false means the text has ended.
    if (p >= t.size()) return false;
    while (p < t.size() && t[p] == ' ') ++p;
    size_t end = p;
    while (end < t.size() && t[end] != ',' && t[end] != '\r' && t[end] != '\n') ++end;
    name.assign(t.substr(p, end - p));
    in.pos = end;
    return true;
}

std::string boardLines(const Board& b) {
    std::string text;
    // Six bytes fit a sign position, two digits, a space and CR LF. This is only a reservation,
    // and longer numbers still fit.
    text.reserve(kBoardNumbers * 6);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) text += numberLine(b.cells[r][c]);
    return text;
}

void setHeader(Board& b, int row, long value) {
    // Board cells are 16 bits wide, so a larger value is held at the limit instead of wrapping:
    // 40000 is stored as 32767.
    b.at(kHeaderCol, row) = static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
}

}  // namespace

std::string cleanFileName(std::string_view typed, std::string_view extension) {
    // A drive or a directory before the name is no part of it: the file is
    // the game's own, in its folder.
    const size_t cut = typed.find_last_of("/\\:");
    if (cut != std::string_view::npos) typed.remove_prefix(cut + 1);
    // The cut to 8 comes before the search for a dot: C:\MYGAME.OLD becomes MYGAME.OLD, then
    // MYGAME.O, then MYGAME, and last gets the extension. An empty typed name gives the extension
    // alone.
    std::string name(typed.substr(0, std::min<size_t>(typed.size(), 8)));
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    name += extension;
    return name;
}

std::string fileNameFor(std::string_view typed, std::string_view extension) {
    const std::string cleaned = cleanFileName(typed, extension);
    // When gameName has no name to give for the path, the cleaned name stands.
    return gameName(resolveName(diskName(cleaned))).value_or(cleaned);
}

// The sign position is a space for zero and above, so 7 gives " 7 \r\n". The longest 16-bit value,
// -32768, takes 9 bytes.
std::string numberLine(long value) {
    std::string s = value < 0 ? "-" : " ";
    s += std::to_string(value < 0 ? -value : value);
    s += " \r\n";
    return s;
}

std::string savedGameText(const Game& g) {
    const GameState& s = g.state;
    const MoveHistory& h = g.history;
    // The header is written into a copy, because it overwrites cells of column 18 that belong to
    // the live board.
    Board b = g.board;
    // Fractions of a second are dropped: 125.7 becomes 125, stored as 2 minutes and 5 seconds,
    // which readSavedGame joins again as 60 * 2 + 5.
    const long whole = static_cast<long>(std::floor(playingTime(s.clock)));
    setHeader(b, kHeaderLevel, s.setup.gameLevel);
    setHeader(b, kHeaderHexGrid, s.position.hexGrid);
    setHeader(b, kHeaderTiles, s.position.tileCount);
    setHeader(b, kHeaderMoves, s.progress.moveCount);
    setHeader(b, kHeaderHistory, h.historyCount);
    setHeader(b, kHeaderRedo, h.redoCount);
    setHeader(b, kHeaderBoardNumber, s.setup.boardNumber);
    setHeader(b, kHeaderColours, s.setup.gameColourCount);
    setHeader(b, kHeaderMinutes, whole / 60);
    setHeader(b, kHeaderSeconds, whole % 60);
    std::string text = boardLines(b);
    if (h.historyCount > 0) {
        // Slot 0 is written as well, so a count of 3 makes four rows of nine numbers.
        // readSavedGame expects the same count + 1 rows, and none at all for a count of 0.
        for (int k = 0; k <= h.historyCount; ++k) {
            // A store with fewer slots than its count is filled up with default records, so the
            // number of rows still agrees with the header.
            const MoveRecord m = k < static_cast<int>(h.moves.size()) ? h.moves[k] : MoveRecord{};
            // Columns, then rows, then codes: the reader fills its fields in this same order, and
            // the two lists must change together.
            for (int16_t v : {m.fromCol, m.overCol, m.toCol, m.fromRow, m.overRow, m.toRow, m.fromCode,
                              m.overCode, m.toCode})
                text += numberLine(v);
        }
    }
    if (h.redoCount > 0) {
        for (int k = 0; k <= h.redoCount; ++k) {
            const RedoRecord r = k < static_cast<int>(h.redos.size()) ? h.redos[k] : RedoRecord{};
            for (int16_t v : {r.fromCol, r.toCol, r.fromRow, r.toRow}) text += numberLine(v);
        }
    }
    // The name comes last, after all numbers, where the reader looks for it when the board number
    // is 0.
    if (s.setup.boardKind == BoardKind::custom) text += s.file.customBoardName + "\r\n";
    return text;
}

std::string savedBoardText(const Board& editingBoard, int hexGrid, int tileCount) {
    Board b = editingBoard;
    // The conversion is done before the header is filled in, so the header values are the last
    // thing written to the copy.
    toPlayingForm(b, hexGrid);
    for (int row = 0; row <= kHeaderSeconds; ++row) setHeader(b, row, 0);
    setHeader(b, kHeaderHexGrid, hexGrid);
    setHeader(b, kHeaderTiles, tileCount);
    return boardLines(b);
}

namespace {

// Reads and checks in one pass and returns at the first fault, so g may then be partly filled and
// must not be used. The order matters: later checks use values that earlier ones have proved.
FileFault readSavedGame(std::string_view text, int liveColourCount, int liveLevel, SavedGame& g) {
    Reader r{{text}};
    if (!readBoard(r, g.board)) return r.fault;
    const Board& b = g.board;
    auto header = [&](int row) { return static_cast<int>(b.at(kHeaderCol, row)); };
    g.level = header(kHeaderLevel);
    g.hexGrid = header(kHeaderHexGrid);
    g.tileCount = header(kHeaderTiles);
    g.moveCount = header(kHeaderMoves);
    g.boardNumber = header(kHeaderBoardNumber);
    g.colourCount = header(kHeaderColours);
    const int historyCount = header(kHeaderHistory);
    const int redoCount = header(kHeaderRedo);

    // The grid kind selects the shape that checkBoard measures against, so it must be known to be
    // 0 or 1 first.
    if (g.hexGrid != 0 && g.hexGrid != 1) return FileFault::badHeader;
    if (const FileFault f = checkBoard(b, g.hexGrid, kLastGameCode); f != FileFault::none) return f;

    if (historyCount < 0 || redoCount < 0) return FileFault::badCount;
    // The 1L makes the sum a long. Three moves, for example, need 9 * 4 = 36 fields.
    const long historyFields = historyCount > 0 ? kMoveFields * (historyCount + 1L) : 0;
    const long redoFields = redoCount > 0 ? kRedoFields * (redoCount + 1L) : 0;
    // The counts are held against the text before the stores are sized, so a count with no rows
    // behind it cannot cause a large allocation.
    if (historyFields + redoFields > fieldsLeft(r.in)) return FileFault::badCount;
    MoveHistory& h = g.history;
    // The stores get at least kStoreSlots slots even for a short history, and more when the file
    // holds more.
    h.moves.assign(std::max(kStoreSlots, historyCount + 1), MoveRecord{});
    h.redos.assign(std::max(kStoreSlots, redoCount + 1), RedoRecord{});
    for (int k = 0; historyCount > 0 && k <= historyCount; ++k) {
        MoveRecord& m = h.moves[k];
        for (int16_t* v : {&m.fromCol, &m.overCol, &m.toCol, &m.fromRow, &m.overRow, &m.toRow,
                           &m.fromCode, &m.overCode, &m.toCode})
            if (!next16(r, *v)) return r.fault;
    }
    for (int k = 0; redoCount > 0 && k <= redoCount; ++k) {
        RedoRecord& m = h.redos[k];
        for (int16_t* v : {&m.fromCol, &m.toCol, &m.fromRow, &m.toRow})
            if (!next16(r, *v)) return r.fault;
    }
    h.historyCount = historyCount;
    h.redoCount = redoCount;

    if (g.boardNumber < 0 || g.boardNumber > kLastLevel) return FileFault::badHeader;
    // This must come before the colour check below, which refuses 0. A level of 0 is replaced only
    // here; beside any other colour count it is a fault.
    if (g.colourCount == 0) {
        // Saved from a game that had no colour scheme of its own: the
        // live choice stands in.
        g.colourCount = liveColourCount;
        if (g.level == 0) g.level = liveLevel;
        g.coloursFromPreferences = true;
    }
    if (!isColourCount(g.colourCount) || g.level < 1 || g.level > 5) return FileFault::badHeader;
    // The tile count must match the cells exactly. The move count may exceed the stored history
    // but not fall below it.
    if (g.tileCount != countTiles(b, g.hexGrid) || g.moveCount < historyCount) return FileFault::badHeader;
    // These are derived only once the colour count is known to be valid, and historyFits needs the
    // limit.
    g.primaryCount = primaryCountFor(g.colourCount);
    g.colourLimit = colourLimitFor(g.colourCount);
    if (!historyFits(b, g.hexGrid, g.colourLimit, h)) return FileFault::badHistory;
    // The two header numbers are not checked on their own, so a negative sum is raised to 0: -1
    // minutes and 5 seconds would give -55.
    g.elapsedSeconds = std::max(0, 60 * header(kHeaderMinutes) + header(kHeaderSeconds));

    // A missing name is only noted, not refused.
    if (g.boardNumber == 0) g.nameLineMissing = !readNameLine(r.in, g.customBoardName);
    return FileFault::none;
}

}  // namespace

SavedGameResult parseSavedGame(std::string_view text, int liveColourCount, int liveLevel) {
    SavedGameResult result;
    result.fault = readSavedGame(text, liveColourCount, liveLevel, result.game);
    return result;
}

// Unlike a saved game, a board has only its grid kind checked among the header values, and its
// cells may hold the template codes up to 11. Text after the board numbers is not looked at.
SavedBoardResult parseSavedBoard(std::string_view text) {
    SavedBoardResult result;
    Reader r{{text}};
    if (!readBoard(r, result.board.board)) {
        result.fault = r.fault;
        return result;
    }
    const Board& b = result.board.board;
    result.board.hexGrid = b.at(kHeaderCol, kHeaderHexGrid);
    if (result.board.hexGrid != 0 && result.board.hexGrid != 1) {
        result.fault = FileFault::badHeader;
        return result;
    }
    result.fault = checkBoard(b, result.board.hexGrid, kLastBoardCode);
    return result;
}

// Expects a game that was parsed without a fault, since nothing is checked again here.
void applySavedGame(Game& g, const SavedGame& saved, const std::string& fileName, float now) {
    GameState& s = g.state;
    g.board = saved.board;
    s.setup.gameLevel = saved.level;
    s.position.hexGrid = saved.hexGrid;
    s.position.tileCount = saved.tileCount;
    s.progress.moveCount = saved.moveCount;
    setBoardAsSaved(s.setup, saved.boardNumber);
    s.setup.gameColourCount = saved.colourCount;
    s.setup.primaryCount = saved.primaryCount;
    s.position.colourLimit = saved.colourLimit;
    g.history = saved.history;
    // One tile left means the game is solved, so its move count becomes the best so far; otherwise
    // 1000 is set.
    const bool solved = saved.tileCount == 1;
    s.progress.gameOver = solved;
    s.progress.solvedBefore = solved;
    s.progress.bestMoves = solved ? saved.moveCount : 1000;
    s.file.currentFileName = fileName;
    s.file.currentFilePath.clear();
    s.file.customBoardName = saved.boardNumber == 0 ? saved.customBoardName : "";
    restoreClock(s.clock, now, static_cast<float>(saved.elapsedSeconds));
    // These two work from the whole game, so they run after the board, the history and the derived
    // values are in place.
    resetPossibleCount(g);
    rebuildTileList(g);
}

// History, progress, tile count and clock keep their old values here.
void applySavedBoard(Game& g, const SavedBoard& saved, const std::string& fileName) {
    GameState& s = g.state;
    g.board = saved.board;
    s.position.hexGrid = saved.hexGrid;
    s.file.currentFileName = fileName;
    s.file.currentFilePath.clear();
    setCustomBoard(s.setup);
    s.file.gameChanged = false;
    s.file.customBoardName = fileName;
}

SavedGameResult readGameFile(const std::string& name, int liveColourCount, int liveLevel) {
    // The size limit is applied while reading, so the parser is not reached by a file that is
    // missing or too large.
    const auto text = readWholeFile(name, kLargestGameFile);
    if (!text) {
        SavedGameResult result;
        result.fault = FileFault::cannotRead;
        return result;
    }
    return parseSavedGame(*text, liveColourCount, liveLevel);
}

SavedBoardResult readBoardFile(const std::string& name) {
    const auto text = readWholeFile(name, kLargestBoardFile);
    if (!text) {
        SavedBoardResult result;
        result.fault = FileFault::cannotRead;
        return result;
    }
    return parseSavedBoard(*text);
}

// The whole text is built in memory before the file is touched; the result is that of
// writeFileSafely.
bool writeGameFile(const std::string& name, const Game& g) {
    return writeFileSafely(name, savedGameText(g));
}

bool writeBoardFile(const std::string& name, const Board& editingBoard, int hexGrid, int tileCount) {
    return writeFileSafely(name, savedBoardText(editingBoard, hexGrid, tileCount));
}

}  // namespace vorendal
