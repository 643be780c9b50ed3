// VORENDAL.RDY read from any bytes: only deals that start a game on their
// board and whose way down solves it, one a board and setting, and those
// written again read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/ready_deals.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<ReadyDeal> deals =
        parseReadyDeals(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(deals.size() <= kMostReadyDeals);
    for (size_t i = 0; i < deals.size(); ++i) {
        const std::optional<Game> g = gameOfDeal(deals[i]);
        FUZZ_CHECK(g.has_value());
        FUZZ_CHECK(lineSolves(*g, deals[i].line));
        for (size_t j = 0; j < i; ++j)
            FUZZ_CHECK(!dealFor(deals[j], deals[i].boardNumber, deals[i].colourCount, deals[i].level));
    }
    FUZZ_CHECK(parseReadyDeals(readyDealsText(deals)).size() == deals.size());
    return 0;
}
