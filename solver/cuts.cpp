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

}  // namespace

int strandedClasses(const Position& p, const uint8_t present[4], const int classFrozen[4]) {
    uint8_t parts[4] = {};
    for (int k = 0; k < 4; ++k)
        for (int c = 1; c <= 7; ++c)
            if (present[k] & (1 << c)) parts[k] |= kParts[c];
    const int lim = p.work.state.colourLimit >= 7 ? 1 : 0;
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

Cut findCut(const Position& p, int groupTiles) {
    // Cut 1, frozen tiles. A tile on a cell through which no line of two
    // cells passes can never be jumped over; if besides no line of two
    // cells starts there, it can never jump either. Such a tile stays on
    // its cell to the end of the game (other tiles may land on it, it
    // stays a tile), so two of them can never come down to one.
    if (p.frozenTiles >= 2) return Cut::FrozenTiles;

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
            if (p.classCodes[k][c] > 0) present[k] |= static_cast<uint8_t>(1 << c);
    if (strandedClasses(p, present, p.classFrozen) >= 2) return Cut::StrandedClass;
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
