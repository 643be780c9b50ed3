// Writes the seed files of the fuzz targets, each made by the game's own
// writers: saved games and boards, preferences and score files, and a few
// damaged ones beside them. Usage: make_seeds DIR (one folder per reader).
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/game_file.h"
#include "files/preferences.h"
#include "files/ready_deals.h"
#include "files/score_file.h"
#include "model/board_edit.h"
#include "model/history.h"
#include "model/rules.h"
#include "model/setup.h"
#include "solver/deal.h"
#include "tests/model/played_games.h"

using namespace vorendal;
namespace fs = std::filesystem;

namespace {

// Set once by main before the first writer runs; put builds its paths from it.
fs::path outDir;
// Raised by checkSeed and put and never lowered, so one bad seed does not stop the others from
// being written; main turns it into the exit code.
bool failed = false;

// A saved game or board the game wrote must read back, or it would seed
// nothing but refusals; a damaged one must be refused. (The other readers
// take in any bytes.)
void checkSeed(const std::string& reader, const std::string& name, const std::string& bytes) {
    bool readsBack;
    // The 6 and 3 stand in for the live preferences, which matter only to a file holding a colour
    // count of 0, such as colours_zero.TGM.
    if (reader == "saved_game") readsBack = parseSavedGame(bytes, 6, 3).ok();
    else if (reader == "saved_board") readsBack = parseSavedBoard(bytes).ok();
    else return;
    // rfind from position 0 can match only at the start, so this is a prefix test: the file's name
    // decides what is expected of it.
    const bool damaged = name.rfind("damaged", 0) == 0;
    // Equal values are the two bad outcomes: a damaged file that reads (true, true) or a good one
    // that does not (false, false).
    if (readsBack == damaged) {
        std::fprintf(stderr, "make_seeds: %s/%s %s\n", reader.c_str(), name.c_str(),
                     damaged ? "reads as a good file" : "does not read back");
        failed = true;
    }
}

void put(const char* reader, const std::string& name, const std::string& bytes) {
    checkSeed(reader, name, bytes);
    const fs::path dir = outDir / reader;
    fs::create_directories(dir);
    // Binary mode keeps the "\r\n" line ends as they are on any platform.
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing here brings out a late write error before the test. A file that could not be opened
    // fails it too, since the stream is already in a failed state.
    if (!out.flush()) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", (dir / name).c_str());
        failed = true;
    }
}

using testing::newGame;
using testing::playFirstJumps;

// A custom board: built-in board n as the editor would save it, coloured.
Game customGame(int n, const std::string& name) {
    Game g;
    loadLevel(g.board, n);
    const int hexGrid = g.board.at(kHeaderCol, 1);
    toEditingForm(g.board, hexGrid);
    toPlayingForm(g.board, hexGrid);
    setCustomBoard(g.state.setup);
    // loadLevel was handed only the board, so the position's grid kind has to be set by hand.
    g.state.position.hexGrid = hexGrid;
    Random rng;
    prepareNewGame(g, 7, 1, rng);
    colourBoard(g, rng, 300.0);
    g.state.file.customBoardName = name;
    return g;
}

// The game is taken by value, so the caller's clock stays as it was and the same game can be
// written again, as savedGames does with undone and custom.
std::string timed(Game g, float seconds) {
    g.state.clock.startTime = 1000.0f;
    g.state.clock.clockTime = 1000.0f + seconds;
    return savedGameText(g);
}

void savedGames() {
    put("saved_game", "new_board1.TGM", timed(newGame(1, 6, 3, 10.0), 0));
    put("saved_game", "new_board27_square.TGM", timed(newGame(27, 3, 1, 20.0), 5));
    Game moves = newGame(1, 6, 3, 30.0);
    playFirstJumps(moves, 6, 0);
    put("saved_game", "moves.TGM", timed(moves, 83));
    Game undone = newGame(12, 7, 5, 40.0);
    playFirstJumps(undone, 9, 4);
    put("saved_game", "moves_undone.TGM", timed(undone, 615));
    Game all = newGame(30, 1, 1, 50.0);
    playFirstJumps(all, 5, 5);
    put("saved_game", "all_undone.TGM", timed(all, 7));
    Game solved = newGame(2, 6, 2, 60.0);
    playFirstJumps(solved, 200, 0);
    put("saved_game", "played_out.TGM", timed(solved, 3599));
    Game custom = customGame(5, "SHAPE.BRD");
    playFirstJumps(custom, 3, 1);
    put("saved_game", "custom.TGM", timed(custom, 42));
    Game zero = newGame(3, 6, 3, 70.0);
    // Zeroed only after the deal: the board is coloured for 6 colours at level 3, and checkSeed
    // reads it back with those same values as the live ones.
    zero.state.setup.gameColourCount = 0;
    zero.state.setup.gameLevel = 0;
    put("saved_game", "colours_zero.TGM", timed(zero, 1));
    // Damaged: cut short, a word for a number; and the name line gone,
    // which still loads.
    const std::string good = timed(undone, 615);
    put("saved_game", "damaged_cut.TGM", good.substr(0, good.size() / 2));
    std::string noName = timed(custom, 42);
    // Cuts the last 11 characters, 9 of name and 2 of line end; this works only while the name is
    // the file's last line.
    noName.resize(noName.size() - std::string("SHAPE.BRD\r\n").size());
    put("saved_game", "no_name_line.TGM", noName);
    std::string word = good;
    // Three characters replace three, so the length is unchanged and the letter alone does the
    // damage. The text must hold " 8 ": otherwise find gives npos and replace throws.
    word.replace(word.find(" 8 "), 3, " x8");
    put("saved_game", "damaged_word.TGM", word);
}

void savedBoards() {
    // Boards 1 and 5 are hexagonal, 20, 27 and 30 square.
    for (int n : {1, 5, 20, 27, 30}) {
        Board b;
        loadLevel(b, n);
        const int hexGrid = b.at(kHeaderCol, 1);
        const int tiles = toEditingForm(b, hexGrid);
        put("saved_board", "board" + std::to_string(n) + ".BRD", savedBoardText(b, hexGrid, tiles));
    }
    Board empty;
    loadLevel(empty, 1);
    toEditingForm(empty, 1);
    int tiles = 0;
    bool changed = false;
    // Filling and then inverting leaves no tile: the count goes to 104, then to 0. A board without
    // tiles must still read back.
    boardFill(empty, 1, tiles, changed);
    boardInvert(empty, 1, tiles);
    put("saved_board", "empty.BRD", savedBoardText(empty, 1, tiles));
    Board b;
    loadLevel(b, 20);
    const int t = toEditingForm(b, 0);
    const std::string good = savedBoardText(b, 0, t);
    put("saved_board", "damaged_cut.BRD", good.substr(0, good.size() - 6));
    // The new first line is five characters long, like the part it replaces, so the rest follows
    // unchanged. A grid kind of 5 is neither 0 nor 1.
    put("saved_board", "damaged_grid.BRD", std::string(" 5 \r\n") + good.substr(5));
}

void preferences() {
    put("preferences", "default.PRF", preferencesLine(defaultPreferences));
    put("preferences", "gray_harder.PRF", preferencesLine({7, 1, 0, 5}));
    put("preferences", "single.PRF", preferencesLine({1, 0, 1, 1}));
    // The "damaged" prefix demands no refusal here, as checkSeed returns early for this reader.
    put("preferences", "damaged_short.PRF", "6 0 1");
    put("preferences", "damaged_big.PRF", "40000 0 1 3\r\n");
}

void scoreFiles() {
    put("score_file", "board1_rainbow.HIS", withScoreRecord("", 1, 6, {23, 65, "Ann"}));
    std::string full;
    for (int board = 1; board <= 30; ++board)
        for (int s = 0; s < kScoreCategories; s += 5)
            full = withScoreRecord(full, board, s, {board + s, 60 * s + board, "Player " + std::to_string(board)});
    put("score_file", "many.HIS", full);
    // A record with 0 moves stands for no result.
    std::string erased = withScoreRecord(full, 30, 11, {0, 0, ""});
    for (int s = 0; s < kScoreCategories; ++s) erased = withScoreRecord(erased, 4, s, {0, 0, ""});
    put("score_file", "erased.HIS", erased);
    // The time of -1 cannot belong to a result, whose time is at least 0.
    put("score_file", "damaged_impossible.HIS", withScoreRecord("", 2, 3, {105, -1, "Nobody"}));
    put("score_file", "damaged_cut.HIS", full.substr(0, 1000));
}

// Deals made as the game makes them ahead.
void readyDeals() {
    std::vector<ReadyDeal> deals;
    for (const auto& [board, colours, level] : {std::array<int, 3>{7, 6, 5}, {24, 3, 1}, {21, 7, 3}}) {
        Game g;
        Random rng;
        setBuiltInBoard(g.state.setup, board);
        prepareNewGame(g, colours, level, rng);
        Dealer d;
        startDealing(d, g, 700.0 + board);
        // The condition does the work: stepDealing is called until it returns true. The time
        // passed stays the same throughout one deal.
        while (!stepDealing(d, 20'000, 700.0 + board)) {
        }
        ReadyDeal r;
        r.boardNumber = board;
        r.colourCount = colours;
        r.level = level;
        // The finished deal is read from the dealer's own game, d.deal, not from g, which only
        // started it.
        r.colourShift = d.deal.state.setup.colourShift;
        r.board = d.deal.board;
        r.line = d.line;
        deals.push_back(r);
    }
    put("ready_deals", "one.RDY", readyDealsText({deals[0]}));
    const std::string all = readyDealsText(deals);
    put("ready_deals", "three.RDY", all);
    put("ready_deals", "damaged_cut.RDY", all.substr(0, all.size() / 2));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    outDir = argv[1];
    savedGames();
    savedBoards();
    preferences();
    scoreFiles();
    readyDeals();
    // 2 means wrong usage, 1 that at least one seed could not be written or read the wrong way, 0
    // success.
    return failed ? 1 : 0;
}
