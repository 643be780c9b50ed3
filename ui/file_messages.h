// File operations as the player sees them: each writes or reads through
// the file formats and shows the game's message when that failed.
#pragma once

#include "files/preferences.h"

namespace vorendal {

// Writes VORENDAL.PRF; on failure shows "Can't save preference." and
// returns false. The file is never left half-written.
bool savePreferences(const Preferences& p);

}  // namespace vorendal
