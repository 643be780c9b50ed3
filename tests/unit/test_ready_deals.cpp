// VORENDAL.RDY: the deals made ahead, read back only when each one fits
// its board and its way down solves it.
#include <gtest/gtest.h>

#include <fstream>

#include "app/deals_ahead.h"
#include "files/file_rules.h"
#include "files/ready_deals.h"
#include "model/setup.h"
#include "solver/deal.h"
#include "tests/support/harness.h"
#include "tests/support/ready_deal.h"

namespace vorendal {
namespace {

using testing::madeDeal;

bool sameDeal(const ReadyDeal& a, const ReadyDeal& b) {
    if (!(a.board == b.board) || a.line.size() != b.line.size()) return false;
    for (size_t i = 0; i < a.line.size(); ++i)
        if (!(a.line[i].from == b.line[i].from) || !(a.line[i].to == b.line[i].to)) return false;
    return a.boardNumber == b.boardNumber && a.colourCount == b.colourCount && a.level == b.level &&
           a.colourShift == b.colourShift;
}

using ReadyDeals = testing::GameTest;

TEST_F(ReadyDeals, WrittenAndReadBack) {
    const std::vector<ReadyDeal> deals{madeDeal(7, 6, 5, 100.0), madeDeal(24, 3, 1, 200.0), madeDeal(21, 7, 2, 300.0)};
    ASSERT_TRUE(writeReadyDeals(deals));
    const std::vector<ReadyDeal> back = loadReadyDeals();
    ASSERT_EQ(back.size(), deals.size());
    for (size_t i = 0; i < deals.size(); ++i) EXPECT_TRUE(sameDeal(back[i], deals[i])) << i;
    const std::optional<Game> g = gameOfDeal(back[0]);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->state.setup.boardNumber, 7);
    EXPECT_EQ(g->state.setup.gameLevel, 5);
    EXPECT_TRUE(lineSolves(*g, back[0].line));
}

// Every damaged line is left out, the good ones kept.
TEST_F(ReadyDeals, DamagedLinesLeftOut) {
    const ReadyDeal good = madeDeal(7, 6, 3, 400.0);
    const std::string line = readyDealsText({good});
    const std::string body = line.substr(0, line.size() - 2);  // without CR LF
    const size_t tilesAt = body.find(' ', body.find(' ', body.find(' ', body.find(' ') + 1) + 1) + 1) + 1;
    const size_t tilesEnd = body.find(' ', tilesAt);
    std::string greyTile = body, shortTiles = body, extraTile = body, badMove = body, lastMoveGone = body;
    greyTile[tilesAt] = '7';  // no grey under "Rainbow"
    shortTiles.erase(tilesEnd - 1, 1);
    extraTile.insert(tilesEnd, "1");
    badMove += " 1 1 3 1";
    lastMoveGone.erase(lastMoveGone.rfind(' ', lastMoveGone.rfind(' ', lastMoveGone.rfind(' ', lastMoveGone.rfind(' ') - 1) - 1) - 1));
    const std::string cases[] = {
        "31" + body.substr(1),                 // no such board
        body.substr(0, 2) + "5" + body.substr(3),  // five colours
        body.substr(0, 6) + "1" + body.substr(7),  // colour shift 1
        greyTile, shortTiles, extraTile, badMove, lastMoveGone, "7 6 3", "", "\x01\x02 garbage",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        const std::vector<ReadyDeal> read = parseReadyDeals(bad + "\r\n" + line);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_TRUE(sameDeal(read[0], good));
    }
    // A second deal for the same board and setting: the first is kept.
    EXPECT_EQ(parseReadyDeals(line + line).size(), 1u);
    std::ofstream(kReadyDealsFile, std::ios::binary) << "not a deal\r\n";
    EXPECT_TRUE(loadReadyDeals().empty());
}

// The fields of a line apart by any blanks, a number with its sign, a jump
// cut short by the line's end left out: the same deal.
TEST_F(ReadyDeals, FieldsApartByAnyBlanks) {
    const ReadyDeal good = madeDeal(24, 3, 1, 500.0);
    const std::string line = readyDealsText({good});
    std::string tabs = line, signed_ = "+" + line, cutShort = line;
    for (char& c : tabs) c = c == ' ' ? '\t' : c;
    cutShort.insert(cutShort.size() - 2, " 3 4 \v");
    for (const std::string& variant : {tabs, "  " + signed_, cutShort, line.substr(0, line.size() - 2)}) {
        SCOPED_TRACE(variant);
        const std::vector<ReadyDeal> read = parseReadyDeals(variant);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_TRUE(sameDeal(read[0], good));
    }
    EXPECT_TRUE(parseReadyDeals("+-" + line).empty());
    EXPECT_TRUE(parseReadyDeals(line.substr(0, line.size() - 2) + " 3 4x").empty());
}

// Deals made ahead: the board of the last new game first, then the others
// in order, each kept in the file as it is found; none once all are there.
TEST_F(ReadyDeals, MadeAheadTheLastBoardPlayedFirst) {
    DealsAhead a;
    EXPECT_FALSE(takeReadyDeal(a, 12, 3, 1).has_value());
    std::vector<int> boards;
    for (int piece = 0; piece < 200'000 && boards.size() < 3; ++piece) {
        const size_t before = a.ready.size();
        aheadPiece(a, 3, 1, 5'000, 100.0 + piece);
        if (a.ready.size() > before) {
            boards.push_back(a.ready.back().boardNumber);
            EXPECT_EQ(loadReadyDeals().size(), a.ready.size()) << "not in the file";
        }
    }
    EXPECT_EQ(boards, (std::vector<int>{12, 1, 2}));
    for (const ReadyDeal& d : a.ready) EXPECT_TRUE(gameOfDeal(d).has_value());
    const std::optional<ReadyDeal> taken = takeReadyDeal(a, 1, 3, 1);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->boardNumber, 1);
    EXPECT_EQ(loadReadyDeals().size(), 2u);
    EXPECT_TRUE(aheadWanted(a, 3, 1));
}

}  // namespace
}  // namespace vorendal
