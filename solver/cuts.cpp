// The cuts. The two facts of the rules in solver/position.h carry the
// first two.
#include "solver/cuts.h"

namespace vorendal::solver {

namespace {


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
bool farGroups(const Position& p) {
    const int n = static_cast<int>(p.tileCells.size());
    if (n < 2 || n > 64) return false;
    int group[64], size[64];  // size: primaries of the group
    for (int a = 0; a < n; ++a) {
        group[a] = a;
        size[a] = kWeight[codeAt(p, p.tileCells[a])];
    }
    auto apart = [&](int a, int b) { return cellSteps(p, p.tileCells[a], p.tileCells[b]); };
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

// Cut 5, colour groups. Two colours play with one another when a tile of
// one can jump a tile of the other or land on it. Join every two colours
// that play, and the colour a jump or a landing makes to both; colours a
// tile can come to, starting from those on the board, join in too. Tiles
// of two groups then never take part in one move, and what a move makes
// stays in the group of its tiles: each group is a game of its own. A
// group never loses its last tile (the mover stays on the board), so two
// groups on the board never come down to one tile. With no grey and no
// primary this splits the mixtures: orange, green and purple tiles never
// play with one another.
struct ColourGroupTable {
    bool apart[2][256] = {};
    ColourGroupTable() {
        for (int lim = 0; lim < 2; ++lim)
            for (int colours = 0; colours < 256; colours += 2) apart[lim][colours] = compute(6 + lim, colours);
    }
    static bool compute(int limit, int colours) {
        int group[8];
        for (int c = 0; c < 8; ++c) group[c] = c;
        auto root = [&](int c) {
            while (group[c] != c) c = group[c];
            return c;
        };
        auto join = [&](int a, int b) { group[root(a)] = root(b); };
        uint8_t seen = static_cast<uint8_t>(colours);
        for (bool grew = true; grew;) {
            grew = false;
            for (int a = 1; a <= 7; ++a)
                for (int m = 1; m <= 7; ++m) {
                    if (!(seen >> a & 1) || !(seen >> m & 1)) continue;
                    // m jumps a, or m lands on a.
                    for (int made : {static_cast<int>(ResidueTable[a][m]), static_cast<int>(MixTable[a][m])}) {
                        if (made > limit) continue;
                        join(a, m);
                        if (made == 0) continue;
                        join(made, a);
                        if (!(seen >> made & 1)) {
                            seen = static_cast<uint8_t>(seen | 1 << made);
                            grew = true;
                        }
                    }
                }
        }
        // The groups of the colours on the board.
        int roots = 0;
        uint8_t counted = 0;
        for (int c = 1; c <= 7; ++c) {
            if (!(colours >> c & 1)) continue;
            const int r = root(c);
            if (counted >> r & 1) continue;
            counted = static_cast<uint8_t>(counted | 1 << r);
            ++roots;
        }
        return roots >= 2;
    }
};

const ColourGroupTable& colourGroups() {
    static const ColourGroupTable table;
    return table;
}

// stuck[limit 6 or 7]: what a tile of each code can still do, from the
// primaries of the classes around it (masks of primaries). A class holding
// the primaries P may hold a tile of any colour made of them, later if not
// now; it can never hold another.
struct StuckTable {
    // [code][own class]: the codes the tile may turn into by tiles of its
    // own class landing on it, its own included.
    uint8_t grows[2][8][8] = {};
    // [code][other class]: a tile of that class could jump it, or it
    // could jump a tile of that class.
    bool jumpedBy[2][8][8] = {};
    bool jumps[2][8][8] = {};
    // [code][own class][other class]: a tile of its own class could land
    // on it, jumping a tile of the other class.
    bool landedOn[2][8][8][8] = {};
    StuckTable() {
        auto madeOf = [](int code, int parts) { return (kParts[code] & ~parts) == 0; };
        for (int lim = 0; lim < 2; ++lim) {
            const int limit = 6 + lim;
            for (int x = 1; x <= 7; ++x)
                for (int parts = 0; parts < 8; ++parts) {
                    uint8_t s = static_cast<uint8_t>(1 << x);
                    for (bool grew = true; grew;) {
                        grew = false;
                        for (int y = 1; y <= 7; ++y) {
                            if (!(s & (1 << y))) continue;
                            for (int m = 1; m <= 7; ++m) {
                                const int z = MixTable[y][m];
                                if (!madeOf(m, parts) || z > limit || (s & (1 << z))) continue;
                                s |= static_cast<uint8_t>(1 << z);
                                grew = true;
                            }
                        }
                    }
                    grows[lim][x][parts] = s;
                    for (int m = 1; m <= 7; ++m) {
                        if (!madeOf(m, parts)) continue;
                        if (ResidueTable[x][m] <= limit) jumpedBy[lim][x][parts] = true;
                        if (ResidueTable[m][x] <= limit) jumps[lim][x][parts] = true;
                        if (MixTable[x][m] > limit) continue;
                        for (int other = 0; other < 8; ++other)
                            for (int j = 1; j <= 7; ++j)
                                if (madeOf(j, other) && ResidueTable[j][m] <= limit) landedOn[lim][x][parts][other] = true;
                    }
                }
        }
    }
};

const StuckTable& stuckTable() {
    static const StuckTable table;
    return table;
}

// Whether the tile on cell i stays there to the end of the game: nothing
// the classes around it can ever hold could jump it, nor be jumped by it,
// whatever colour the tiles of its own class landing on it give it. Only
// landing on it is left, which keeps a tile there.
bool stuckTile(const Position& p, int i, const uint8_t parts[4], int lim) {
    const StuckTable& t = stuckTable();
    const uint8_t colours = t.grows[lim][codeAt(p, i)][parts[p.cellClass[i]]];
    for (int y = 1; y <= 7; ++y) {
        if (!(colours & (1 << y))) continue;
        for (int e = 0; e < 4; ++e) {
            if ((p.overFrom[i] >> e & 1) && t.jumpedBy[lim][y][parts[e]]) return false;
            if ((p.jumpsOver[i] >> e & 1) && t.jumps[lim][y][parts[e]]) return false;
        }
    }
    return true;
}

// Whether a tile could ever land on the stuck tile of cell i: it comes
// from the tile's own class, over a neighbour with a cell beyond. With
// no other tile in its class none ever can.
bool landable(const Position& p, int i, const uint8_t parts[4], int lim) {
    const int own = p.cellClass[i];
    int others = -1;
    for (int c = 1; c <= 7; ++c) others += p.classCodes[own][c];
    if (others <= 0) return false;
    const StuckTable& t = stuckTable();
    const uint8_t colours = t.grows[lim][codeAt(p, i)][parts[own]];
    for (int y = 1; y <= 7; ++y) {
        if (!(colours & (1 << y))) continue;
        for (int e = 0; e < 4; ++e)
            if ((p.jumpsOver[i] >> e & 1) && t.landedOn[lim][y][parts[own]][parts[e]]) return true;
    }
    return false;
}

}  // namespace

int strandedClasses(const Position& p, const uint8_t present[4], const int classFrozen[4]) {
    uint8_t parts[4] = {};
    for (int k = 0; k < 4; ++k)
        for (int c = 1; c <= 7; ++c)
            if (present[k] & (1 << c)) parts[k] |= kParts[c];
    const int lim = p.work.state.position.colourLimit >= 7 ? 1 : 0;
    int stranded = 0;
    for (int k = 0; k < 4; ++k) {
        if (!present[k]) continue;
        uint8_t out = 0;
        for (int o = 0; o < 4; ++o)
            if (o != k) out |= parts[o];
        const uint8_t gone = vanishing().mask[lim][parts[k]][out];
        if (classFrozen[k] > 0 || !p.classJumpable[k] || (present[k] & ~gone)) ++stranded;
    }
    return stranded;
}

bool colourGroupsApart(uint8_t colours, int limit) {
    return colourGroups().apart[limit >= 7 ? 1 : 0][colours & 0xfe];
}

Cut findCut(const Position& p, int groupTiles) {
    if (p.tiles < 2) return Cut::None;
    // Cut 1, frozen tiles. A tile on a cell through which no line of two
    // cells passes can never be jumped over; if besides no line of two
    // cells starts there, it can never jump either. Such a tile stays on
    // its cell to the end of the game (other tiles may land on it, it
    // stays a tile), so two of them can never come down to one.
    if (p.frozenTiles >= 2) return Cut::FrozenTiles;

    // Cut 2, stranded classes. A class whose tiles are not all gone at the
    // end must hold the last tile, so at most one class may fail to be
    // cleared. A class can never be cleared when
    // - it holds a frozen or stuck tile (cut 4 below), or
    // - no cell of it lies between two cells (its last tile could never be
    //   jumped over, and a tile only leaves its class by vanishing), or
    // - one of its tiles has a colour that the primaries left in the
    //   other classes can never jump away, even by way of residues and
    //   merges within its own class (the vanishing table).
    uint8_t present[4] = {}, parts[4] = {};
    for (int k = 0; k < 4; ++k)
        for (int c = 1; c <= 7; ++c)
            if (p.classCodes[k][c] > 0) {
                present[k] |= static_cast<uint8_t>(1 << c);
                parts[k] |= kParts[c];
            }

    if (strandedClasses(p, present, p.classFrozen) >= 2) return Cut::StrandedClass;

    // Cut 4, stuck tiles: frozen tiles by their colours and the colours
    // around them. A tile that no tile of the classes around it could ever
    // jump, and that could never jump one of them, whatever it turns into
    // when tiles of its class land on it, stays on its cell to the end of
    // the game. The primaries of a class only shrink, so it stays stuck
    // after any move. Such a tile must be the last one, so two of them (or
    // one and a frozen tile) never come down to one, and its class is one
    // that can never be cleared. More: the last move then lands on it (a
    // jump leaves its mover on the board), so when no tile can ever land
    // on it, or on a frozen tile, no other tile may be on the board.
    int stuck = p.frozenTiles;
    int classStuck[4] = {p.classFrozen[0], p.classFrozen[1], p.classFrozen[2], p.classFrozen[3]};
    const int lim = p.work.state.position.colourLimit >= 7 ? 1 : 0;
    if (p.frozenTiles > 0) return Cut::StuckTiles;  // no tile lands on a frozen one
    for (int16_t i : p.tileCells) {
        if (!stuckTile(p, i, parts, lim)) continue;
        if (!landable(p, i, parts, lim)) return Cut::StuckTiles;
        ++classStuck[p.cellClass[i]];
        if (++stuck >= 2) return Cut::StuckTiles;
    }
    if (strandedClasses(p, present, classStuck) >= 2) return Cut::StrandedClass;
    if (colourGroupsApart(present[0] | present[1] | present[2] | present[3], p.work.state.position.colourLimit))
        return Cut::ColourGroups;
    if (p.tiles <= groupTiles && farGroups(p)) return Cut::FarGroups;
    return Cut::None;
}

}  // namespace vorendal::solver

namespace vorendal {

Cut hopelessCut(const Game& g) {
    solver::Position p;
    solver::setUpPosition(p, g);
    return solver::findCut(p, SolverOptions{}.groupTiles);
}

}  // namespace vorendal
