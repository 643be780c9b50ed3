// VORENDAL.PRF read from any bytes: always settings the game can take,
// and those written again read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/preferences.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vorendal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Preferences p = parsePreferences(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(p.colourCount == 1 || p.colourCount == 3 || p.colourCount == 6 || p.colourCount == 7);
    FUZZ_CHECK(p.askSaveChange == 0 || p.askSaveChange == 1);
    FUZZ_CHECK(p.undoEnabled == 0 || p.undoEnabled == 1);
    FUZZ_CHECK(p.level >= 1 && p.level <= 5);
    FUZZ_CHECK(p.colourCount >= 6 || p.level == 1);
    FUZZ_CHECK(parsePreferences(preferencesLine(p)) == p);
    return 0;
}
