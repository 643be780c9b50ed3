// The browser's lasting storage for the files the game writes.
#pragma once

namespace platform {

// The game's directory in the browser's storage: mounted, filled with
// what earlier visits wrote, given the page's own data files and made
// the current directory. False when the storage cannot be opened; the
// directory then lasts only as long as the page.
bool openStorage();

// Writes what changed in the game's directory to the lasting storage,
// all of it or nothing, and waits until it is there. False when it failed.
bool storeFiles();

}  // namespace platform
