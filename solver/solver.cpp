// The solver: depth-first search over the legal jumps, with a table of
// positions known to fail, short restarts with a shaken move order, and
// three cuts that prove a position hopeless (frozen tiles, stranded
// classes, far groups; see findCut). Beside it, taking turns, a beam
// search that looks for a way down to one tile on boards too big for the
// depth-first search to get through (see "The beam" below).
//
// Two facts of the rules carry the first two cuts:
// - A jump moves a tile two cells along a line, so a tile never changes
//   the parity of its column and of its row. The cells fall into four
//   classes by that parity, and a tile stays in its class for good; the
//   jumped tile always lies in another class than the moving one.
// - No move makes a colour out of nothing: the landing cell gets the
//   primaries of the moving tile added, the jumped tile loses some. So the
//   primaries held by the tiles of one class can only shrink, and they
//   can only be taken away by tiles of the other classes jumping over them.
#include "solver/solver.h"

#include "solver/workers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <numeric>
#include <random>
#include <thread>

namespace vorendal {

namespace {

constexpr int kCells = kBoardRows * kBoardCols;

// Each colour as the primaries it is made of: red 1, yellow 2, blue 4.
constexpr uint8_t kParts[8] = {0, 1, 3, 2, 6, 4, 5, 7};

bool isTile(int code) { return code >= 1 && code <= 7; }

// Primaries in each colour.
constexpr int kWeight[8] = {0, 1, 2, 1, 2, 1, 2, 3};


Cell cellOf(int index) { return {index % kBoardCols, index / kBoardCols}; }
int indexOf(Cell c) { return c.row * kBoardCols + c.col; }

// Random keys for the hash of a position: one per cell and tile colour.
// Two independent keys per cell and colour: positions are told apart by
// 128 bits, so that a table hit is never another position in practice.
struct ZobristKeys {
    uint64_t key[kCells][8];
    uint64_t check[kCells][8];
    ZobristKeys() {
        std::mt19937_64 engine(0x5eed'0f'7a11e5ULL);
        for (auto& cell : key)
            for (auto& k : cell) k = engine() | 1;
        for (auto& cell : check)
            for (auto& k : cell) k = engine();
    }
};

const ZobristKeys& zobrist() {
    static const ZobristKeys keys;
    return keys;
}

// vanishing[limit 6 or 7][in][out]: the colours (as a mask of codes) that a
// tile of one class can still be rid of, when the tiles of its class hold
// only the primaries `in` and the tiles of the other classes only `out`.
// A tile is rid of its colour when a jump over it leaves nothing, when a
// jump leaves a colour that can itself be rid of, or when it merges with a
// tile of its own class into such a colour. The moving tiles of the other
// classes are taken to be any colour made of `out`, and the tiles of its
// own class any colour made of `in`, which can only add moves: the mask
// holds every colour that might vanish, perhaps more.
struct VanishingTable {
    uint8_t mask[2][8][8] = {};
    VanishingTable() {
        for (int lim = 0; lim < 2; ++lim)
            for (int in = 0; in < 8; ++in)
                for (int out = 0; out < 8; ++out) mask[lim][in][out] = compute(6 + lim, in, out);
    }
    static uint8_t compute(int limit, int in, int out) {
        auto madeOf = [](int code, int parts) { return (kParts[code] & ~parts) == 0; };
        uint8_t v = 0;
        for (bool grew = true; grew;) {
            grew = false;
            for (int c = 1; c <= 7; ++c) {
                if (v & (1 << c)) continue;
                bool gone = false;
                for (int m = 1; m <= 7 && !gone; ++m) {
                    if (!madeOf(m, out)) continue;
                    const int r = ResidueTable[c][m];
                    if (r > limit) continue;
                    gone = r == 0 || (v & (1 << r));
                }
                for (int o = 1; o <= 7 && !gone; ++o) {
                    if (!madeOf(o, in)) continue;
                    for (int d : {MixTable[c][o], MixTable[o][c]})
                        if (d <= limit && d != c && (v & (1 << d))) gone = true;
                }
                if (gone) {
                    v |= static_cast<uint8_t>(1 << c);
                    grew = true;
                }
            }
        }
        return v;
    }
};

const VanishingTable& vanishing() {
    static const VanishingTable table;
    return table;
}

bool onBoard(const SolverSearch& s, int index) { return index >= 0 && index < kCells && s.isCell[index]; }

void addTileAt(SolverSearch& s, int i, int code) {
    s.tileSlot[i] = static_cast<int16_t>(s.tileCells.size());
    s.tileCells.push_back(static_cast<int16_t>(i));
    ++s.tiles;
    if (s.frozen[i]) {
        ++s.frozenTiles;
        ++s.classFrozen[s.cellClass[i]];
    }
    ++s.classCodes[s.cellClass[i]][code];
    s.hash ^= zobrist().key[i][code];
    s.check ^= zobrist().check[i][code];
}

void removeTileAt(SolverSearch& s, int i, int code) {
    const int slot = s.tileSlot[i];
    const int16_t last = s.tileCells.back();
    s.tileCells[slot] = last;
    s.tileSlot[last] = static_cast<int16_t>(slot);
    s.tileCells.pop_back();
    --s.tiles;
    if (s.frozen[i]) {
        --s.frozenTiles;
        --s.classFrozen[s.cellClass[i]];
    }
    --s.classCodes[s.cellClass[i]][code];
    s.hash ^= zobrist().key[i][code];
    s.check ^= zobrist().check[i][code];
}

// Puts `code` into cell i, keeping the tile list, counts and hash.
void setCode(SolverSearch& s, int i, int code) {
    int16_t& cell = s.work.board.cells[i / kBoardCols][i % kBoardCols];
    if (isTile(cell)) {
        if (cell == code) return;
        if (isTile(code)) {
            // Same tile, new colour: keep its place in the list.
            --s.classCodes[s.cellClass[i]][cell];
            s.hash ^= zobrist().key[i][cell] ^ zobrist().key[i][code];
            s.check ^= zobrist().check[i][cell] ^ zobrist().check[i][code];
            ++s.classCodes[s.cellClass[i]][code];
            cell = static_cast<int16_t>(code);
            return;
        }
        removeTileAt(s, i, cell);
    } else if (isTile(code)) {
        addTileAt(s, i, code);
    }
    cell = static_cast<int16_t>(code);
}

int codeAt(const SolverSearch& s, int i) { return s.work.board.cells[i / kBoardCols][i % kBoardCols]; }

void makeMove(SolverSearch& s, const SolverSearch::Move& m) {
    const int mc = codeAt(s, m.from), jc = codeAt(s, m.over), lc = codeAt(s, m.to);
    s.path.push_back({m.from, m.over, m.to, static_cast<int8_t>(mc), static_cast<int8_t>(jc),
                      static_cast<int8_t>(lc)});
    setCode(s, m.from, kEmpty);
    setCode(s, m.over, ResidueTable[jc][mc]);
    setCode(s, m.to, MixTable[lc][mc]);
}

void unmakeMove(SolverSearch& s) {
    const SolverSearch::Undo u = s.path.back();
    s.path.pop_back();
    setCode(s, u.to, u.toCode);
    setCode(s, u.over, u.overCode);
    setCode(s, u.from, u.fromCode);
}

// The table of failed positions: buckets of four keys of two words each
// (the hash and the check; both 0 marks a free slot). A full bucket gives up one
// of its keys, so the table never grows.
bool knownToFail(const SolverSearch& s, uint64_t h, uint64_t c) {
    if (s.failed.empty()) return false;
    const size_t buckets = s.failed.size() / 8;
    const uint64_t* b = &s.failed[((h >> 7) & (buckets - 1)) * 8];
    for (size_t k = 0; k < 8; k += 2)
        if (b[k] == h && b[k + 1] == c) return true;
    return false;
}

void noteFailure(SolverSearch& s, uint64_t h, uint64_t c) {
    if (s.failed.empty()) return;
    const size_t buckets = s.failed.size() / 8;
    uint64_t* b = &s.failed[((h >> 7) & (buckets - 1)) * 8];
    for (size_t k = 0; k < 8; k += 2)
        if ((b[k] | b[k + 1]) == 0 || (b[k] == h && b[k + 1] == c)) {
            b[k] = h;
            b[k + 1] = c;
            return;
        }
    // Full: move the others up and put the newest first.
    for (size_t k = 6; k >= 2; k -= 2) {
        b[k] = b[k - 2];
        b[k + 1] = b[k - 1];
    }
    b[0] = h;
    b[1] = c;
}

// Steps between two cells are king moves on the square grid; on the
// hexagonal grid the six neighbours differ by (1,0), (0,1) or (1,1).
int cellSteps(const SolverSearch& s, int a, int b) {
    const int dc = a % kBoardCols - b % kBoardCols, dr = a / kBoardCols - b / kBoardCols;
    const int x = std::abs(dc), y = std::abs(dr);
    return s.hexGrid ? std::max(std::max(x, y), std::abs(dc - dr)) : std::max(x, y);
}

// Cut 3, far groups. A move touches two tiles next to each other (the
// mover and the jumped tile, or the jumped tile and the tile it lands on),
// so tiles of two groups only ever meet when one of each stands next to
// the other. Every move lowers the primaries on the board (red, yellow,
// blue 1, mixtures 2, grey 3) by at least one and a group never loses its
// last tile, so a group that meets no other tile, holding p primaries,
// makes at most p - 1 moves (not its tile count: a jump over a mixture
// onto an empty cell keeps every tile). Each move puts a tile next to a
// cell where one of the group's tiles stood: its tiles stay within p - 1
// steps of the cells they hold now. Two groups of a and b primaries at
// least a + b steps apart therefore never meet. Start from single tiles
// and join any two groups closer than that until none is left; two or
// more groups then each keep a tile forever.
bool farGroups(const SolverSearch& s) {
    const int n = static_cast<int>(s.tileCells.size());
    if (n < 2 || n > 64) return false;
    int group[64], size[64];  // size: primaries of the group
    for (int a = 0; a < n; ++a) {
        group[a] = a;
        size[a] = kWeight[codeAt(s, s.tileCells[a])];
    }
    auto apart = [&](int a, int b) { return cellSteps(s, s.tileCells[a], s.tileCells[b]); };
    auto root = [&](int a) {
        while (group[a] != a) a = group[a] = group[group[a]];
        return a;
    };
    int groups = n;
    for (bool joined = true; joined;) {
        joined = false;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const int ga = root(a), gb = root(b);
                if (ga == gb || apart(a, b) >= size[ga] + size[gb]) continue;
                group[gb] = ga;
                size[ga] += size[gb];
                if (--groups == 1) return false;
                joined = true;
            }
    }
    return true;
}

// The classes that can never be cleared (cut 2 below), from the colours
// each class holds (a mask of codes) and its frozen tiles.
int strandedClasses(const SolverSearch& s, const uint8_t present[4], const int classFrozen[4]) {
    uint8_t parts[4] = {};
    for (int k = 0; k < 4; ++k)
        for (int c = 1; c <= 7; ++c)
            if (present[k] & (1 << c)) parts[k] |= kParts[c];
    const int lim = s.work.state.colourLimit >= 7 ? 1 : 0;
    int stranded = 0;
    for (int k = 0; k < 4; ++k) {
        if (!present[k]) continue;
        uint8_t out = 0;
        for (int o = 0; o < 4; ++o)
            if (o != k) out |= parts[o];
        const uint8_t gone = vanishing().mask[lim][parts[k]][out];
        if (classFrozen[k] > 0 || !s.classJumpable[k] || (present[k] & ~gone)) ++stranded;
    }
    return stranded;
}

Cut findCut(const SolverSearch& s) {
    // Cut 1, frozen tiles. A tile on a cell through which no line of two
    // cells passes can never be jumped over; if besides no line of two
    // cells starts there, it can never jump either. Such a tile stays on
    // its cell to the end of the game (other tiles may land on it, it
    // stays a tile), so two of them can never come down to one.
    if (s.frozenTiles >= 2) return Cut::FrozenTiles;

    // Cut 2, stranded classes. A class whose tiles are not all gone at the
    // end must hold the last tile, so at most one class may fail to be
    // cleared. A class can never be cleared when
    // - it holds a frozen tile, or
    // - no cell of it lies between two cells (its last tile could never be
    //   jumped over, and a tile only leaves its class by vanishing), or
    // - one of its tiles has a colour that the primaries left in the
    //   other classes can never jump away, even by way of residues and
    //   merges within its own class (the vanishing table).
    uint8_t present[4] = {};
    for (int k = 0; k < 4; ++k)
        for (int c = 1; c <= 7; ++c)
            if (s.classCodes[k][c] > 0) present[k] |= static_cast<uint8_t>(1 << c);
    if (strandedClasses(s, present, s.classFrozen) >= 2) return Cut::StrandedClass;
    if (s.tiles <= s.options.groupTiles && farGroups(s)) return Cut::FarGroups;
    return Cut::None;
}

uint64_t nextNoise(SolverSearch& s) {
    s.noise ^= s.noise << 13;
    s.noise ^= s.noise >> 7;
    s.noise ^= s.noise << 17;
    return s.noise >> 32;
}

int tileNeighbours(const SolverSearch& s, int i) {
    int n = 0;
    for (int d = 0; d < s.directions; ++d) n += isTile(codeAt(s, i + s.offsets[d]));
    return n;
}

// Whether two tiles side by side could jump one over the other (where to
// land aside).
bool canMeet(int a, int b, int limit) { return ResidueTable[a][b] <= limit || ResidueTable[b][a] <= limit; }

// The jump rule on a flat board of codes (the search's own or one of the
// beam's): a tile to jump over, a cell to land on, both results admitted.
// Every cell beside the board reads as no cell, and the landing cell is
// read only past a tile, so nothing beyond the board is ever read.
// landings[limit 6 or 7][jumped][mover]: the landing codes (bits 0 to 8)
// where such a jump is allowed; none when the jumped code is no tile.
struct LandingTable {
    uint16_t mask[2][9][8] = {};
    LandingTable() {
        for (int lim = 0; lim < 2; ++lim)
            for (int j = 1; j <= 7; ++j)
                for (int m = 1; m <= 7; ++m)
                    for (int l = 0; l <= 7; ++l)
                        if (ResidueTable[j][m] <= 6 + lim && MixTable[l][m] <= 6 + lim)
                            mask[lim][j][m] |= static_cast<uint16_t>(1 << l);
    }
};

const LandingTable& landings() {
    static const LandingTable table;
    return table;
}

template <typename Code>
bool jumpAllowed(const Code* b, int from, int over, int to, int limit) {
    const int jumped = b[over];
    if (!isTile(jumped)) return false;
    return (landings().mask[limit >= 7 ? 1 : 0][jumped][b[from]] >> b[to]) & 1;
}

// Tiles next to none that they could jump or be jumped by.
bool alone(const SolverSearch& s, int i, int limit) {
    const int a = codeAt(s, i);
    for (int d = 0; d < s.directions; ++d) {
        const int b = codeAt(s, i + s.offsets[d]);
        if (isTile(b) && canMeet(a, b, limit)) return false;
    }
    return true;
}

// Tiles near the three cells of the move just made that are left alone.
int loneTilesAround(const SolverSearch& s, const SolverSearch::Move& m) {
    int lone = 0;
    const int limit = s.work.state.colourLimit;
    auto check = [&](int i) {
        if (isTile(codeAt(s, i)) && alone(s, i, limit)) ++lone;
    };
    check(m.to);
    for (int d = 0; d < s.directions; ++d) {
        const int o = s.offsets[d];
        for (int centre : {m.from, m.over}) {
            const int i = centre + o;
            if (i != m.to && i != m.from && i != m.over) check(i);
        }
    }
    check(m.over);
    return lone;
}

// Appends the legal jumps of the position to s.moves, best first.
void generateMoves(SolverSearch& s) {
    const size_t first = s.moves.size();
    const int16_t* code = &s.work.board.cells[0][0];
    const int limit = s.work.state.colourLimit;
    // Trying a move shuffles the list of tiles: walk a copy.
    int16_t tiles[kCells];
    const size_t count = s.tileCells.size();
    std::copy(s.tileCells.begin(), s.tileCells.end(), tiles);
    int sumC = 0, sumR = 0;
    for (size_t t = 0; t < count; ++t) {
        sumC += tiles[t] % kBoardCols;
        sumR += tiles[t] / kBoardCols;
    }
    const int n = static_cast<int>(std::max<size_t>(count, 1));
    auto spread = [&](int i) {  // distance from the middle of the tiles, times n
        const int dc = (i % kBoardCols) * n - sumC, dr = (i / kBoardCols) * n - sumR;
        return (std::abs(dc) + std::abs(dr)) / n;
    };
    for (size_t t = 0; t < count; ++t) {
        const int16_t from = tiles[t];
        for (int d = 0; d < s.directions; ++d) {
            const int over = from + s.offsets[d], to = from + 2 * s.offsets[d];
            if (!jumpAllowed(code, from, over, to, limit)) continue;
            SolverSearch::Move m{from, static_cast<int16_t>(over), static_cast<int16_t>(to), 0};
            if (s.options.useOrder) {
                const int mc = codeAt(s, from), jc = codeAt(s, over), lc = codeAt(s, to);
                const int fewer = (ResidueTable[jc][mc] == 0) + (lc != kEmpty);
                makeMove(s, m);
                const int lone = loneTilesAround(s, m);
                const int touching = tileNeighbours(s, to);
                unmakeMove(s);
                const int company = tileNeighbours(s, from);
                // No tile left beside none it could play with, fewer tiles,
                // landing among others, the mover from the rim, the tiles far
                // from the middle of the others taken away first, and no new
                // mixture (fewer tiles can take it away) where avoidable.
                int score = -64 * lone + 16 * fewer + 4 * touching - 4 * company +
                            8 * spread(over) * (ResidueTable[jc][mc] == 0) - 16 * (lc != kEmpty && lc != mc);
                // After a restart, shake the order: moves of nearly the same
                // score change places.
                if (s.restarts > 0) score += static_cast<int>(nextNoise(s) % 24);
                m.score = static_cast<int16_t>(score);
            } else {
                m.score = static_cast<int16_t>(-(from * 8 + d));  // board order
            }
            s.moves.push_back(m);
        }
    }
    std::stable_sort(s.moves.begin() + static_cast<std::ptrdiff_t>(first), s.moves.end(),
                     [](const SolverSearch::Move& a, const SolverSearch::Move& b) { return a.score > b.score; });
}

// Ends the search. A win found by the depth-first search is its path; one
// found by the beam comes as `line`.
void finish(SolverSearch& s, SearchResult r, const std::vector<Jump>* line = nullptr) {
    s.result = r;
    s.finished = true;
    if (r == SearchResult::Solvable) {
        s.solution.clear();
        if (line) {
            s.solution = *line;
        } else {
            for (const SolverSearch::Undo& u : s.path) s.solution.push_back({cellOf(u.from), cellOf(u.to)});
        }
    }
    s.moves.clear();
    s.moves.shrink_to_fit();
    s.stack.clear();
    s.beam = SolverSearch::Beam{};
    s.inBeam = false;
}

// Opens a frame for the position now on the board; false when it has
// failed at once (known, cut or no move).
bool enter(SolverSearch& s) {
    if (knownToFail(s, s.hash, s.check)) return false;
    if (s.options.useCuts && findCut(s) != Cut::None) {
        noteFailure(s, s.hash, s.check);
        return false;
    }
    const uint32_t first = static_cast<uint32_t>(s.moves.size());
    generateMoves(s);
    const uint32_t end = static_cast<uint32_t>(s.moves.size());
    if (first == end) {
        noteFailure(s, s.hash, s.check);
        return false;
    }
    s.stack.push_back({first, end, first, s.hash, s.check});
    return true;
}

void setUpCells(SolverSearch& s, const Game& g) {
    const Board& b = g.board;
    s.hexGrid = g.state.hexGrid ? 1 : 0;
    s.directions = directionCount(s.hexGrid);
    for (int d = 0; d < 8; ++d) s.offsets[d] = kDirections[d].dr * kBoardCols + kDirections[d].dc;
    const int lastRow = std::min(rowCount(s.hexGrid), kBoardRows - 2);
    for (int r = 1; r <= lastRow; ++r)
        for (int c = std::max(b.first(r), 1); c <= std::min(b.last(r), 16); ++c)
            if (b.at(c, r) != kNoCell) {
                s.isCell[indexOf({c, r})] = 1;
                s.cells.push_back(static_cast<int16_t>(indexOf({c, r})));
            }
    for (int16_t i : s.cells) {
        bool jumpable = false, exit = false;
        int lines = 0;
        for (int d = 0; d < s.directions; ++d) {
            const int o = s.offsets[d];
            if (onBoard(s, i + o) && onBoard(s, i - o)) {
                jumpable = true;
                ++lines;  // each line counted from both ends
            }
            if (onBoard(s, i + o) && onBoard(s, i + 2 * o)) exit = true;
        }
        const Cell c = cellOf(i);
        s.cellClass[i] = static_cast<uint8_t>((c.col & 1) | ((c.row & 1) << 1));
        s.frozen[i] = !jumpable && !exit;
        s.lines[i] = static_cast<uint8_t>(lines / 2);
        if (jumpable) s.classJumpable[s.cellClass[i]] = true;
    }
}

void saveBeamRoot(SolverSearch& s);

}  // namespace

void startSearch(SolverSearch& s, const Game& g, const SolverOptions& options) {
    // The table's memory is kept for the next search: a fresh one of
    // megabytes for every position would cost more than a short search.
    std::vector<uint64_t> table = std::move(s.failed);
    std::shared_ptr<Workers> workers = std::move(s.workers);
    s = SolverSearch{};
    s.failed = std::move(table);
    s.failed.clear();
    s.options = options;
    if (options.threads > 1) {
        if (!workers || workerCount(*workers) != options.threads) workers = makeWorkers(options.threads);
        s.workers = std::move(workers);
    }
    s.work.board = g.board;
    s.work.state.hexGrid = g.state.hexGrid;
    s.work.state.colourLimit = g.state.colourLimit;
    setUpCells(s, g);
    // Work only on the cells of the board: anything else reads as no cell.
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOf(i);
        if (c.col > 17) continue;  // header and row columns stay as they are
        int16_t& cell = s.work.board.cells[c.row][c.col];
        const int code = cell;
        if (!s.isCell[i]) {
            cell = kNoCell;
        } else if (!isTile(code) && code != kEmpty) {
            cell = kEmpty;  // an uncoloured template position: no tile
        } else {
            cell = kEmpty;
            setCode(s, i, code);
        }
    }
    const int bits = std::clamp(options.tableBits, 0, 28);
    if (bits >= 2) s.failed.assign(size_t{2} << bits, 0);  // two words a key

    s.noise = 0x9e37'79b9'7f4a'7c15ULL;
    if (s.options.restartNodes > 0) {
        s.restartBudget = static_cast<double>(s.options.restartNodes);
        s.restartAt = s.options.restartNodes;
    }
    if (s.tiles == 1) return finish(s, SearchResult::Solvable);
    if (s.tiles == 0) return finish(s, SearchResult::Unsolvable);
    if (!enter(s)) return finish(s, SearchResult::Unsolvable);
    // The depth-first search goes first: small positions it decides at once.
    saveBeamRoot(s);
    s.dfsUntil = s.options.beamAfter;
}

namespace {

// Back to the start with a bigger budget and a shaken order. The failed
// positions stay known: each was searched to its end.
void restart(SolverSearch& s) {
    while (!s.path.empty()) unmakeMove(s);
    s.stack.clear();
    s.moves.clear();
    ++s.restarts;
    s.restartBudget *= std::max(1.0, s.options.restartGrowth);
    s.restartAt = s.dfsNodes + static_cast<int64_t>(std::min(s.restartBudget, 4e18));
    if (!enter(s)) finish(s, SearchResult::Unsolvable);
}


// The beam. Every try starts from the starting position and plays one move
// count at a time: every legal move of every kept position is a candidate,
// a position reached twice counts once, and the `width` candidates that
// look best go on to the next move count. A try ends when one tile is left
// (a win, with the line of moves that got there) or when no candidate is
// left. It proves nothing when it ends without a win.
//
// What looks best: no tile left with no tile beside it, or beside none it
// could jump or be jumped by; tiles off the cells no line passes through
// (they can only ever leave by jumping away) and off the rim; no mixture on
// such a cell far from a tile of its colour (see partnersFar); every tile
// part of some legal move; the tiles in one group, close to their middle.
// The tile count itself is left out: at one move count, fewer tiles means
// more tiles landed on, so more mixtures, which are the hard ones to clear;
// the rim weight does its work, clearing the edges first. The beam widens as
// the tiles get few (see levelWidth): a position is cheap to play on then,
// and most tries are lost in the last twenty tiles or so. Ranking goes in
// two rounds: first by what the move changes near its three cells, then the
// best few of those by the whole board, where a position that cut 1 or 2
// proves hopeless is dropped and noted as failed. The weights were tuned on
// the built-in boards (scripts/bench-solver.sh).
constexpr int kTroubleAlone = 500, kTroubleLone = 300, kTroubleTip = 300, kTroubleRim = 80;
constexpr int kScoreGroup = 600, kScoreSpread = 15, kScoreStuck = 150, kScorePartner = 100;
constexpr int kPartnerFarthest = 8;  // steps counted at most (see partnersFar)
constexpr int kWidenMost = 8;  // the end game's width, at most, in widths
constexpr int kFirstRound = 12;  // times the width scored whole
constexpr int kShardBits = 6;  // the table of candidates in 64 shards (see Beam::shards)
constexpr size_t kShards = size_t{1} << kShardBits;

size_t shardOf(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kShardBits)); }

// partners[limit 6 or 7][code]: the codes of the tiles a tile of that code
// could jump or be jumped by, as a mask.
struct PartnerTable {
    uint8_t mask[2][9] = {};
    PartnerTable() {
        for (int lim = 0; lim < 2; ++lim)
            for (int a = 1; a <= 7; ++a)
                for (int b = 1; b <= 7; ++b)
                    if (canMeet(a, b, 6 + lim)) mask[lim][a] |= static_cast<uint8_t>(1 << b);
    }
};

const PartnerTable& partners() {
    static const PartnerTable table;
    return table;
}

// The beam's score for one cell: what makes its tile hard to take away.
int tileTrouble(const SolverSearch& s, const int8_t* b, int i, int limit) {
    const int a = b[i];
    if (!isTile(a)) return 0;
    // Bit c set: a neighbour of code c (0 and 8 masked off below).
    unsigned around = 0;
    for (int d = 0; d < s.directions; ++d) around |= 1u << b[i + s.offsets[d]];
    around &= 0xfe;
    const bool partner = (around & partners().mask[limit >= 7 ? 1 : 0][a]) != 0;
    const int neighbours = around != 0;
    const int lines = s.lines[i];
    int t = neighbours == 0 ? kTroubleAlone : partner ? 0 : kTroubleLone;
    if (lines == 0) t += kTroubleTip;
    return t + (s.directions / 2 - lines) * kTroubleRim;
}

// Mixtures on cells no line passes through, and how far each is from a
// tile of its own colour, less one. With no grey, such a tile can never be
// jumped, it can only jump a tile of its own colour, and only a tile of
// its own colour can land on it: without one coming near it stays for
// good. (With grey the ways out are more and this counts nothing.)
int partnersFar(const SolverSearch& s, const int8_t* b, const int16_t* at, int n, int limit) {
    if (limit >= 7) return 0;
    int far = 0;
    for (int t = 0; t < n; ++t) {
        const int i = at[t], x = b[i];
        if (s.lines[i] != 0 || kWeight[x] != 2) continue;
        int nearest = kPartnerFarthest;
        for (int u = 0; u < n; ++u)
            if (u != t && b[at[u]] == x) nearest = std::min(nearest, cellSteps(s, i, at[u]));
        far += nearest - 1;
    }
    return far;
}

// The tiles of a board of the beam, gathered once for the cuts and the
// score of the second round: the beam's boards keep no counts of their own.
struct BoardTiles {
    int16_t at[kCells];  // the tiles' cells, in board order
    int n = 0;
    int sumC = 0, sumR = 0;
    uint8_t present[4] = {};  // colours of each class, as a mask of codes
    int classFrozen[4] = {};
    int frozen = 0;
};

void gatherTiles(const SolverSearch& s, const int8_t* b, BoardTiles& t) {
    for (int16_t i : s.cells) {
        if (!isTile(b[i])) continue;
        t.at[t.n++] = i;
        t.sumC += i % kBoardCols;
        t.sumR += i / kBoardCols;
        t.present[s.cellClass[i]] |= static_cast<uint8_t>(1 << b[i]);
        if (s.frozen[i]) {
            ++t.frozen;
            ++t.classFrozen[s.cellClass[i]];
        }
    }
}

// Cuts 1 and 2 on a board of the beam.
bool boardHopeless(const SolverSearch& s, const BoardTiles& t) {
    return t.frozen >= 2 || strandedClasses(s, t.present, t.classFrozen) >= 2;
}

// The whole-board score of the second round, with the trouble of its
// tiles known: lower is better. One flood over the tiles and their
// neighbours finds the groups (tiles side by side) and the tiles that take
// part in no legal move, neither jumping nor jumped.
int fullScore(const SolverSearch& s, const int8_t* b, const BoardTiles& t, int trouble, int limit) {
    uint8_t seen[kCells], used[kCells];
    for (int k = 0; k < t.n; ++k) seen[t.at[k]] = used[t.at[k]] = 0;
    int16_t stack[kCells];
    int groups = 0, spread = 0;
    for (int k = 0; k < t.n; ++k) {
        const int start = t.at[k];
        spread += std::abs((start % kBoardCols) * t.n - t.sumC) + std::abs((start / kBoardCols) * t.n - t.sumR);
        if (seen[start]) continue;
        ++groups;
        seen[start] = 1;
        int top = 0;
        stack[top++] = static_cast<int16_t>(start);
        while (top > 0) {
            const int from = stack[--top];
            for (int d = 0; d < s.directions; ++d) {
                const int over = from + s.offsets[d];
                if (!isTile(b[over])) continue;
                if (!seen[over]) {
                    seen[over] = 1;
                    stack[top++] = static_cast<int16_t>(over);
                }
                if (jumpAllowed(b, from, over, over + s.offsets[d], limit)) used[from] = used[over] = 1;
            }
        }
    }
    int stuck = 0;
    for (int k = 0; k < t.n; ++k) stuck += !used[t.at[k]];
    const int count = std::max(t.n, 1);
    return kScoreStuck * stuck + trouble + kScorePartner * partnersFar(s, b, t.at, t.n, limit) +
           kScoreSpread * (spread / count) + kScoreGroup * std::max(groups - 1, 0);
}

constexpr int kHopeless = INT32_MAX;

// Half a cache line: a level's candidates are read and written whole
// several times over.
static_assert(sizeof(SolverSearch::Candidate) == 32);

// Plays a candidate's jump on a board of the beam; returns the change in
// the tile count.
int playOn(int8_t* board, const SolverSearch::Candidate& c) {
    const int over = (c.from + c.to) / 2;
    const int mc = board[c.from], jc = board[over], lc = board[c.to];
    const int rc = ResidueTable[jc][mc];
    board[c.from] = kEmpty;
    board[over] = static_cast<int8_t>(rc);
    board[c.to] = static_cast<int8_t>(MixTable[lc][mc]);
    return -1 - (rc == 0) + (lc == kEmpty);
}

uint64_t mix64(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

void saveBeamRoot(SolverSearch& s) {
    SolverSearch::Beam& b = s.beam;
    b.root.assign(kCells, static_cast<int8_t>(kNoCell));
    for (int16_t i : s.cells) b.root[i] = static_cast<int8_t>(codeAt(s, i));
    b.rootHash = s.hash;
    b.rootCheck = s.check;
    b.rootTiles = s.tiles;
}

void clearShards(SolverSearch& s);

void startBeamTry(SolverSearch& s) {
    SolverSearch::Beam& b = s.beam;
    b.width = b.tries == 0 ? std::max(s.options.beamWidth, 1)
                           : std::min(b.width * 2, std::max(s.options.beamMaxWidth, s.options.beamWidth));
    ++b.tries;
    b.levels.assign(1, {{-1, 0, 0}});
    b.boards.assign(b.root.begin(), b.root.end());
    // Room for the widest level of the try at once, not a little more on
    // each level as the end game widens.
    b.boards.reserve(static_cast<size_t>(b.width) * kWidenMost * kCells);
    b.spareBoards.reserve(b.boards.capacity());
    b.hashes.assign(1, b.rootHash);
    b.checks.assign(1, b.rootCheck);
    b.tiles.assign(1, b.rootTiles);
    b.candidates.clear();
    if (b.shards.size() == kShards) {
        clearShards(s);  // the room of the last try stays
    } else {
        b.shards.assign(kShards, {});
    }
    b.parent = 0;
    b.nextMove = 0;
    b.parentMoves.clear();
    b.expanding = true;
    b.startNodes = s.nodes;
    s.inBeam = true;
}

void endBeamTry(SolverSearch& s) {
    SolverSearch::Beam& b = s.beam;
    s.inBeam = false;
    // The depth-first search gets its share (dfsShare) of what the try
    // took, and at least 4096 positions: the beam finds more ways on big
    // boards, the depth-first search is the one that proves.
    s.dfsUntil = s.dfsNodes + std::max<int64_t>(4096, (s.nodes - b.startNodes) / std::max(s.options.dfsShare, 1));
    b.levels.clear();
    b.boards.clear();
    b.candidates.clear();
}

// The width of the level under way: the try's width, times the starting
// tile count over the fewest tiles of a kept position, up to kWidenMost.
int levelWidth(const SolverSearch::Beam& b) {
    int fewest = b.rootTiles;
    for (int t : b.tiles) fewest = std::min(fewest, t);
    const int64_t widened = int64_t{b.width} * b.rootTiles / std::max(fewest, 1);
    return static_cast<int>(std::clamp<int64_t>(widened, b.width, int64_t{b.width} * kWidenMost));
}

// The moves of one kept position, in board order.
void beamMoves(const SolverSearch& s, const int8_t* b, std::vector<SolverSearch::Move>& out) {
    // Gathered here and stored once: threads side by side fill lists next
    // to each other.
    std::array<SolverSearch::Move, kCells * 8> found;
    size_t n = 0;
    const int limit = s.work.state.colourLimit;
    for (int16_t from : s.cells) {
        const int mover = b[from];
        if (!isTile(mover)) continue;
        for (int d = 0; d < s.directions; ++d) {
            const int over = from + s.offsets[d], to = from + 2 * s.offsets[d];
            if (!jumpAllowed(b, from, over, to, limit)) continue;
            found[n++] = {from, static_cast<int16_t>(over), static_cast<int16_t>(to), 0};
        }
    }
    out.assign(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<Jump> beamLine(const SolverSearch& s, int parent, const SolverSearch::Move& last) {
    const SolverSearch::Beam& b = s.beam;
    std::vector<Jump> line{{cellOf(last.from), cellOf(last.to)}};
    for (size_t level = b.levels.size() - 1; level > 0; --level) {
        const SolverSearch::BeamNode& node = b.levels[level][parent];
        line.push_back({cellOf(node.from), cellOf(node.to)});
        parent = node.parent;
    }
    std::reverse(line.begin(), line.end());
    return line;
}

// A loop over [0, count), shared out between the threads when there are any.
void share(SolverSearch& s, size_t count, size_t grain, const std::function<void(size_t, size_t)>& job) {
    shareOut(s.workers.get(), count, grain, job);
}

using Shard = SolverSearch::Beam::Shard;

// What a slot holds: a candidate filed, or one of the batch being filed.
SolverSearch::Candidate& slotCandidate(SolverSearch::Beam& b, SolverSearch::Candidate* batch, int32_t v) {
    return v >= 0 ? b.candidates[static_cast<size_t>(v)] : batch[-2 - v];
}

constexpr SolverSearch::Beam::Slot kFreeSlot{-1, 0};

// Room in a shard for `more` keys, leaving it at most half full.
void makeRoom(Shard& sh, size_t more) {
    if ((sh.used + more) * 2 < sh.slots.size()) return;
    size_t size = std::max<size_t>(sh.slots.size(), 16);
    while ((sh.used + more) * 2 >= size) size *= 2;
    std::vector<SolverSearch::Beam::Slot> old(size, kFreeSlot);
    old.swap(sh.slots);
    const size_t mask = size - 1;
    for (const SolverSearch::Beam::Slot& slot : old) {
        if (slot.at == -1) continue;
        size_t at = slot.low & mask;
        while (sh.slots[at].at != -1) at = (at + 1) & mask;
        sh.slots[at] = slot;
    }
}

// The slot of a candidate's key: the key's own, or the free one it goes to.
size_t findSlot(SolverSearch::Beam& b, const Shard& sh, const SolverSearch::Candidate& c,
                SolverSearch::Candidate* batch) {
    const size_t mask = sh.slots.size() - 1;
    const uint32_t low = static_cast<uint32_t>(c.hash);
    size_t at = low & mask;
    for (; sh.slots[at].at != -1; at = (at + 1) & mask) {
        if (sh.slots[at].low != low) continue;
        const SolverSearch::Candidate& old = slotCandidate(b, batch, sh.slots[at].at);
        if (old.hash == c.hash && old.check == c.check) return at;
    }
    return at;
}

// Files a candidate under its key; a position met again keeps the better score.
void addCandidate(SolverSearch::Beam& b, const SolverSearch::Candidate& c) {
    Shard& sh = b.shards[shardOf(c.hash)];
    makeRoom(sh, 1);
    const size_t at = findSlot(b, sh, c, nullptr);
    if (sh.slots[at].at >= 0) {
        SolverSearch::Candidate& old = b.candidates[static_cast<size_t>(sh.slots[at].at)];
        if (c.score < old.score) old = c;
        return;
    }
    sh.slots[at] = {static_cast<int32_t>(b.candidates.size()), static_cast<uint32_t>(c.hash)};
    ++sh.used;
    b.candidates.push_back(c);
}

// Empties the table of candidates, keeping its room.
void clearShards(SolverSearch& s) {
    share(s, kShards, 1, [&](size_t first, size_t last) {
        for (size_t h = first; h < last; ++h) {
            std::fill(s.beam.shards[h].slots.begin(), s.beam.shards[h].slots.end(), kFreeSlot);
            s.beam.shards[h].used = 0;
        }
    });
}

// Files batch[0, n) just as addCandidate would, one after the other, with
// the shards shared out between the threads: each shard takes its keys in
// batch order, and the new ones join `candidates` in batch order.
void addCandidates(SolverSearch& s, SolverSearch::Candidate* batch, size_t n) {
    SolverSearch::Beam& b = s.beam;
    const Slices slices(n);
    // The batch sorted by shard, in order within each (a counting sort).
    std::vector<size_t>& count = b.bulkCount;
    count.assign(slices.count * kShards, 0);
    share(s, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            std::array<size_t, kShards> here{};  // apart from the other threads' until the end
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) ++here[shardOf(batch[i].hash)];
            std::copy(here.begin(), here.end(), &count[k * kShards]);
        }
    });
    std::array<size_t, kShards + 1> start{};
    size_t at = 0;
    for (size_t h = 0; h < kShards; ++h) {
        start[h] = at;
        for (size_t k = 0; k < slices.count; ++k) {
            const size_t here = count[k * kShards + h];
            count[k * kShards + h] = at;
            at += here;
        }
    }
    start[kShards] = n;
    std::vector<uint32_t>& order = b.bulkOrder;
    order.resize(n);
    share(s, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            std::array<size_t, kShards> next;
            std::copy_n(&count[k * kShards], kShards, next.begin());
            for (size_t i = slices.begin(k); i < slices.end(k); ++i)
                order[next[shardOf(batch[i].hash)]++] = static_cast<uint32_t>(i);
        }
    });
    // Each shard files its keys. A new one waits in the batch for its place.
    std::vector<uint8_t>& fresh = b.bulkFresh;
    std::vector<uint32_t>& slot = b.bulkSlot;
    fresh.assign(n, 0);
    slot.resize(n);
    share(s, kShards, 1, [&](size_t first, size_t last) {
        for (size_t h = first; h < last; ++h) {
            Shard& sh = b.shards[h];
            makeRoom(sh, start[h + 1] - start[h]);
            size_t added = 0;
            for (size_t k = start[h]; k < start[h + 1]; ++k) {
                const uint32_t i = order[k];
                const size_t where = findSlot(b, sh, batch[i], batch);
                const int32_t v = sh.slots[where].at;
                if (v == -1) {
                    sh.slots[where] = {-2 - static_cast<int32_t>(i), static_cast<uint32_t>(batch[i].hash)};
                    ++added;
                    fresh[i] = 1;
                    slot[i] = static_cast<uint32_t>(where);
                    continue;
                }
                SolverSearch::Candidate& old = slotCandidate(b, batch, v);
                if (batch[i].score < old.score) old = batch[i];
            }
            sh.used += added;
        }
    });
    // The new ones join in batch order, and their slots point to them.
    std::vector<size_t> before(slices.count + 1, 0);
    share(s, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t here = 0;
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) here += fresh[i];
            before[k + 1] = here;
        }
    });
    before[0] = b.candidates.size();
    for (size_t k = 0; k < slices.count; ++k) before[k + 1] += before[k];
    b.candidates.resize(before[slices.count]);
    share(s, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t next = before[k];
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                if (!fresh[i]) continue;
                b.candidates[next] = batch[i];
                b.shards[shardOf(batch[i].hash)].slots[slot[i]].at = static_cast<int32_t>(next++);
            }
        }
    });
}

// The trouble of every cell of a kept position, and of all its tiles.
int32_t cellTrouble(const SolverSearch& s, const int8_t* board, int16_t* trouble) {
    const int limit = s.work.state.colourLimit;
    int32_t all = 0;
    for (int16_t i : s.cells) {
        trouble[i] = static_cast<int16_t>(tileTrouble(s, board, i, limit));
        all += trouble[i];
    }
    return all;
}

// The candidate that move m makes of kept position `parent` (its board,
// played on and put back), scored by what changes near the move. True
// when it leaves one tile: a win, and the candidate is not filled in.
bool makeCandidate(const SolverSearch& s, size_t parent, int8_t* board, const int16_t* trouble,
                   int32_t parentTrouble, const SolverSearch::Move& m, SolverSearch::Candidate& out) {
    const SolverSearch::Beam& b = s.beam;
    const int limit = s.work.state.colourLimit;
    const int mc = board[m.from], jc = board[m.over], lc = board[m.to];
    const int rc = ResidueTable[jc][mc], tc = MixTable[lc][mc];
    if (b.tiles[parent] - 1 - (rc == 0) + (lc == kEmpty) == 1) return true;
    const ZobristKeys& z = zobrist();
    uint64_t h = b.hashes[parent] ^ z.key[m.from][mc] ^ z.key[m.over][jc] ^ z.key[m.to][tc];
    uint64_t c = b.checks[parent] ^ z.check[m.from][mc] ^ z.check[m.over][jc] ^ z.check[m.to][tc];
    if (rc) {
        h ^= z.key[m.over][rc];
        c ^= z.check[m.over][rc];
    }
    if (lc) {
        h ^= z.key[m.to][lc];
        c ^= z.check[m.to][lc];
    }
    // The cells whose trouble the move can change: its three and their
    // neighbours, each once.
    int16_t near[3 * 9];
    int count = 0;
    static thread_local uint32_t stamp[kCells] = {};
    static thread_local uint32_t round = 0;
    if (++round == 0) {
        std::fill(std::begin(stamp), std::end(stamp), 0u);
        round = 1;
    }
    auto note = [&](int i) {
        if (!s.isCell[i] || stamp[i] == round) return;
        stamp[i] = round;
        near[count++] = static_cast<int16_t>(i);
    };
    for (int centre : {m.from, m.over, m.to}) {
        note(centre);
        for (int d = 0; d < s.directions; ++d) note(centre + s.offsets[d]);
    }
    int before = 0, after = 0;
    for (int k = 0; k < count; ++k) before += trouble[near[k]];
    board[m.from] = kEmpty;
    board[m.over] = static_cast<int8_t>(rc);
    board[m.to] = static_cast<int8_t>(tc);
    for (int k = 0; k < count; ++k) after += tileTrouble(s, board, near[k], limit);
    board[m.from] = static_cast<int8_t>(mc);
    board[m.over] = static_cast<int8_t>(jc);
    board[m.to] = static_cast<int8_t>(lc);
    const int32_t all = parentTrouble + after - before;
    out = {h, c, static_cast<int32_t>(parent), all, all, m.from, m.to};
    return false;
}

// One candidate of the kept position b.parent, or the win.
void expandOne(SolverSearch& s) {
    SolverSearch::Beam& b = s.beam;
    const SolverSearch::Move m = b.parentMoves[b.nextMove++];
    ++s.nodes;
    SolverSearch::Candidate c;
    if (makeCandidate(s, b.parent, &b.boards[b.parent * kCells], b.trouble.data(), b.parentTrouble, m, c)) {
        const std::vector<Jump> line = beamLine(s, static_cast<int>(b.parent), m);
        return finish(s, SearchResult::Solvable, &line);
    }
    addCandidate(b, c);
}

// A candidate's whole-board score; kHopeless when cut 1 or 2 proves it so.
int rankScore(const SolverSearch& s, const SolverSearch::Candidate& c) {
    const SolverSearch::Beam& b = s.beam;
    int8_t board[kCells];
    std::copy_n(&b.boards[static_cast<size_t>(c.parent) * kCells], kCells, board);
    playOn(board, c);
    BoardTiles tiles;
    gatherTiles(s, board, tiles);
    if (boardHopeless(s, tiles)) return kHopeless;
    int score = fullScore(s, board, tiles, c.trouble, s.work.state.colourLimit);
    // Past the widest try, each try shakes near-equal scores apart.
    if (b.width >= s.options.beamMaxWidth) score += static_cast<int>(mix64(c.hash + b.tries) % 64);
    return score;
}

// The next level: the width best candidates by the whole-board score,
// a tie going to the lower key, and then to the earlier candidate.
void nextLevel(SolverSearch& s) {
    SolverSearch::Beam& b = s.beam;
    const size_t n = b.candidates.size();
    const Slices slices(n);
    std::vector<size_t> hopeful(slices.count);  // not proven hopeless
    b.keys.resize(n);
    share(s, slices.count, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            size_t here = 0;
            for (size_t i = slices.begin(k); i < slices.end(k); ++i) {
                const SolverSearch::Candidate& c = b.candidates[i];
                const bool out = c.score == kHopeless;
                b.keys[i] = out ? UINT64_MAX : uint64_t{static_cast<uint32_t>(c.score)} << 32 | c.hash >> 32;
                here += !out;
            }
            hopeful[k] = here;
        }
    });
    const size_t left = std::accumulate(hopeful.begin(), hopeful.end(), size_t{0});
    if (left == 0) return endBeamTry(s);
    const size_t keep = std::min(left, static_cast<size_t>(levelWidth(b)));
    chooseSmallest(s.workers.get(), b.keys, keep, b.chosen);
    RawVector<int8_t>& boards = b.spareBoards;
    boards.clear();  // nothing to keep if it grows
    boards.resize(keep * kCells);
    std::vector<uint64_t> hashes(keep), checks(keep);
    std::vector<int32_t> tiles(keep);
    std::vector<SolverSearch::BeamNode> nodes(keep);
    share(s, keep, 256, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            const SolverSearch::Candidate& c = b.candidates[b.chosen[k]];
            int8_t* board = &boards[k * kCells];
            std::copy_n(&b.boards[static_cast<size_t>(c.parent) * kCells], kCells, board);
            hashes[k] = c.hash;
            checks[k] = c.check;
            tiles[k] = b.tiles[c.parent] + playOn(board, c);
            nodes[k] = {c.parent, c.from, c.to};
        }
    });
    std::swap(b.boards, boards);
    b.hashes = std::move(hashes);
    b.checks = std::move(checks);
    b.tiles = std::move(tiles);
    b.levels.push_back(std::move(nodes));
    b.candidates.clear();
    clearShards(s);
    b.parent = 0;
    b.nextMove = 0;
    b.parentMoves.clear();
    b.expanding = true;
}

// One unit of the beam's work: a candidate made or ranked, or a step from
// one stage to the next.
void beamStep(SolverSearch& s) {
    SolverSearch::Beam& b = s.beam;
    if (b.expanding) {
        if (b.nextMove < b.parentMoves.size()) return expandOne(s);
        if (b.nextMove > 0 || !b.parentMoves.empty()) {
            ++b.parent;
            b.nextMove = 0;
            b.parentMoves.clear();
        }
        if (b.parent < b.tiles.size()) {
            const int8_t* board = &b.boards[b.parent * kCells];
            beamMoves(s, board, b.parentMoves);
            if (b.parentMoves.empty()) {
                ++b.parent;
            } else {
                b.trouble.resize(kCells);
                b.parentTrouble = cellTrouble(s, board, b.trouble.data());
            }
            return;
        }
        if (b.candidates.empty()) return endBeamTry(s);
        // First round done: the best few go on to be scored whole, a tie
        // going to the earlier candidate.
        const size_t few = std::min(b.candidates.size(), static_cast<size_t>(levelWidth(b)) * kFirstRound);
        b.keys.resize(b.candidates.size());
        share(s, b.keys.size(), 4096, [&](size_t first, size_t last) {
            for (size_t k = first; k < last; ++k)
                b.keys[k] = uint64_t{static_cast<uint32_t>(b.candidates[k].score)} << 32 | k;
        });
        chooseSmallest(s.workers.get(), b.keys, few, b.chosen);
        RawVector<SolverSearch::Candidate>& best = b.spareCandidates;
        best.clear();
        best.resize(few);
        share(s, few, 1024, [&](size_t first, size_t last) {
            for (size_t k = first; k < last; ++k) best[k] = b.candidates[b.chosen[k]];
        });
        std::swap(b.candidates, best);
        b.ranked = 0;
        b.expanding = false;
        return;
    }
    if (b.ranked < b.candidates.size()) {
        SolverSearch::Candidate& c = b.candidates[b.ranked++];
        c.score = rankScore(s, c);
        // A position the cuts prove hopeless is left out.
        if (c.score == kHopeless) noteFailure(s, c.hash, c.check);
        ++s.nodes;
        return;
    }
    nextLevel(s);
}

// Many units of the beam's work at once, shared out between the worker
// threads: whole kept positions played on, or candidates ranked. Does
// exactly what beamStep would do over the same units, and only as many as
// `units` allows and the node limit leaves; returns how many it did, 0
// when the beam is not at a point where this pays.
// Units worth handing out at once: a ranking is a few times the work of
// a candidate made.
constexpr size_t kRankLeast = 64, kExpandLeast = 512;

int64_t rankInBulk(SolverSearch& s, int64_t units) {
    SolverSearch::Beam& b = s.beam;
    const size_t count = std::min<size_t>({b.candidates.size() - b.ranked, static_cast<size_t>(units),
                                           static_cast<size_t>(s.options.nodeLimit - s.nodes)});
    if (count < kRankLeast) return 0;
    const size_t first = b.ranked;
    shareOut(*s.workers, count, 16, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) b.candidates[first + k].score = rankScore(s, b.candidates[first + k]);
    });
    // The table of failed positions is filled in the order of one thread.
    for (size_t k = first; k < first + count; ++k)
        if (b.candidates[k].score == kHopeless) noteFailure(s, b.candidates[k].hash, b.candidates[k].check);
    b.ranked += count;
    s.nodes += static_cast<int64_t>(count);
    return static_cast<int64_t>(count);
}

// Kept positions from `first` on, at most `window` of them, played on:
// as many whole ones as fit in `units` and the node limit. `stopped` tells
// that one did not fit.
int64_t expandWindow(SolverSearch& s, size_t first, size_t window, int64_t units, bool& stopped) {
    SolverSearch::Beam& b = s.beam;
    const size_t total = std::min(b.tiles.size(), first + window);
    // Every position's moves (a unit of its own), then one unit a move.
    std::vector<std::vector<SolverSearch::Move>>& moves = b.bulkMoves;
    if (moves.size() < total) moves.resize(total);
    shareOut(*s.workers, total - first, 16, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) beamMoves(s, &b.boards[(first + k) * kCells], moves[first + k]);
    });
    const int64_t nodesLeft = s.options.nodeLimit - s.nodes;
    size_t last = first;  // positions [first, last) fit
    int64_t used = 0, made = 0;
    std::vector<size_t>& at = b.bulkAt;  // where each position's candidates start
    at.clear();
    for (; last < total; ++last) {
        const int64_t k = static_cast<int64_t>(moves[last].size());
        if (used + 1 + k > units || made + std::max<int64_t>(k, 1) > nodesLeft) break;
        at.push_back(static_cast<size_t>(made));
        used += 1 + k;
        made += k;
    }
    stopped = last < total;
    if (last == first) return 0;
    RawVector<SolverSearch::Candidate>& out = b.bulkOut;
    std::vector<uint8_t>& wins = b.bulkWins;
    out.resize(static_cast<size_t>(made));
    wins.assign(static_cast<size_t>(made), 0);
    shareOut(*s.workers, last - first, 2, [&](size_t begin, size_t end) {
        int16_t trouble[kCells];
        for (size_t k = begin; k < end; ++k) {
            const size_t parent = first + k;
            if (moves[parent].empty()) continue;
            int8_t* board = &b.boards[parent * kCells];
            const int32_t all = cellTrouble(s, board, trouble);
            for (size_t m = 0; m < moves[parent].size(); ++m)
                wins[at[k] + m] = makeCandidate(s, parent, board, trouble, all, moves[parent][m], out[at[k] + m]);
        }
    });
    // The first win ends it all, as it would on one thread; else the
    // candidates are filed in order.
    const auto win = std::find(wins.begin(), wins.end(), 1);
    if (win != wins.end()) {
        const size_t w = static_cast<size_t>(win - wins.begin());
        // The position it came from: the last to start at or before it
        // (one with no moves starts where the next does).
        const size_t k = static_cast<size_t>(std::upper_bound(at.begin(), at.end(), w) - at.begin()) - 1;
        s.nodes += static_cast<int64_t>(w + 1);
        const std::vector<Jump> line = beamLine(s, static_cast<int>(first + k), moves[first + k][w - at[k]]);
        finish(s, SearchResult::Solvable, &line);
        return static_cast<int64_t>(k + 1 + w + 1);
    }
    addCandidates(s, out.data(), out.size());
    s.nodes += made;
    const int64_t done = static_cast<int64_t>(last - first) + made;
    // Left as beamStep leaves it after the last of these positions.
    const size_t end = last - 1;
    if (moves[end].empty()) {
        b.parent = end + 1;
        b.parentMoves.clear();
        b.nextMove = 0;
    } else {
        b.parent = end;
        b.parentMoves = moves[end];
        b.nextMove = b.parentMoves.size();
    }
    return done;
}

int64_t expandInBulk(SolverSearch& s, int64_t units) {
    SolverSearch::Beam& b = s.beam;
    int64_t done = 0;
    for (;;) {
        // Only between two kept positions: the next unit finds the moves of `first`.
        if (b.nextMove < b.parentMoves.size()) return done;
        const size_t first = b.parentMoves.empty() ? b.parent : b.parent + 1;
        if (first >= b.tiles.size() || units - done < static_cast<int64_t>(kExpandLeast)) return done;
        const size_t window = std::max<size_t>(256, static_cast<size_t>(units - done) / 16);
        bool stopped = false;
        done += expandWindow(s, first, window, units - done, stopped);
        if (stopped || s.finished) return done;
    }
}

int64_t beamInBulk(SolverSearch& s, int64_t units) {
    if (!s.workers || workerCount(*s.workers) < 2 || units < static_cast<int64_t>(kRankLeast)) return 0;
    const SolverSearch::Beam& b = s.beam;
    if (b.expanding) return expandInBulk(s, units);
    return b.ranked < b.candidates.size() ? rankInBulk(s, units) : 0;
}

}  // namespace

SearchResult stepSearch(SolverSearch& s, int64_t nodes) {
    for (int64_t n = 0; n < nodes && !s.finished; ++n) {
        if (s.nodes >= s.options.nodeLimit) {
            finish(s, SearchResult::Undecided);
            break;
        }
        if (s.inBeam) {
            const int64_t done = beamInBulk(s, nodes - n);
            if (done > 0)
                n += done - 1;
            else
                beamStep(s);
            continue;
        }
        if (s.options.beamWidth > 0 && s.dfsNodes >= s.dfsUntil) {
            startBeamTry(s);
            continue;
        }
        SolverSearch::Frame& f = s.stack.back();
        if (f.next == f.end) {
            // Every move from here fails: so does this position.
            noteFailure(s, f.hash, f.check);
            s.moves.resize(f.first);
            s.stack.pop_back();
            if (s.stack.empty()) {
                finish(s, SearchResult::Unsolvable);
                break;
            }
            unmakeMove(s);
            continue;
        }
        const SolverSearch::Move m = s.moves[f.next++];
        makeMove(s, m);
        ++s.nodes;
        ++s.dfsNodes;
        if (s.tiles == 1) {
            finish(s, SearchResult::Solvable);
            break;
        }
        if (!enter(s)) unmakeMove(s);
        if (s.restartAt > 0 && s.dfsNodes >= s.restartAt) restart(s);
    }
    return s.finished ? s.result : SearchResult::Undecided;
}

SearchResult searchResult(const SolverSearch& s) { return s.finished ? s.result : SearchResult::Undecided; }

bool searchFinished(const SolverSearch& s) { return s.finished; }

int64_t searchNodes(const SolverSearch& s) { return s.nodes; }

std::optional<Jump> hintMove(const SolverSearch& s) {
    if (searchResult(s) != SearchResult::Solvable || s.solution.empty()) return std::nullopt;
    return s.solution.front();
}

const std::vector<Jump>& solutionLine(const SolverSearch& s) { return s.solution; }

int coresUpTo(int most) {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(std::max(most, 1))));
}

void useThreads(SolverOptions& options, int threads) {
    options.threads = std::max(threads, 1);
    options.dfsShare = 10 * options.threads;
}

SearchResult solveGame(SolverSearch& s, const Game& g, const SolverOptions& options) {
    startSearch(s, g, options);
    while (!searchFinished(s)) stepSearch(s, 1 << 16);
    return searchResult(s);
}

Cut hopelessCut(const Game& g) {
    SolverSearch s;
    s.work.board = g.board;
    s.work.state.hexGrid = g.state.hexGrid;
    s.work.state.colourLimit = g.state.colourLimit;
    setUpCells(s, g);
    for (int16_t i : s.cells) {
        const int code = codeAt(s, i);
        s.work.board.cells[i / kBoardCols][i % kBoardCols] = kEmpty;
        if (isTile(code)) setCode(s, i, code);
    }
    return findCut(s);
}

}  // namespace vorendal
