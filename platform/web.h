// The browser's lasting storage for the files the game writes, and for
// the game in progress when the page goes away.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The game's directory, which holds the page's own data files, filled
// with what earlier visits wrote to the browser's storage and made the
// current directory. False when the storage cannot be opened; the files
// written then last only as long as the page.
bool openStorage();

// Copies the file just written (its name within the game's directory)
// whole into the lasting storage and waits until it is there; the other
// files stored are left as they are, whatever other pages of the game
// wrote. False when it failed.
bool storeFile(const std::string& name);

// What the page keeps of the game in progress: the text to keep, "" when
// nothing is to be kept any longer, nothing to leave what was kept alone.
using GameKeeper = std::function<std::optional<std::string>()>;
void setGameKeeper(GameKeeper keeper);
// Keeps what the keeper says at once, as this page's own kept game. The
// page does the same whenever it is hidden, reloaded or closed.
void keepGameNow();
// The files the player brought onto the page (dropped, chosen, or the
// installed page launched with them): whether some wait, and the next
// ones brought in at once, in their order, each its name as the player's
// machine had it and its bytes.
bool filesBroughtIn();
std::vector<std::pair<std::string, std::string>> takeFilesBroughtIn();

// Every page keeps its own game, apart from the others' (keepGameNow). The
// kept games in the storage, a line "ID KEPT_AT HELD" each, HELD 1 for
// one that another open page holds.
std::string listKeptGames();
// Holds kept game `id` for this page, so that no other page offers it
// while this one lives; false when another page holds it already.
bool holdKeptGame(const std::string& id);
// The text of kept game `id` ("" for none), and dropping it, which lets
// go of it too.
std::string readKeptGame(const std::string& id);
void dropKeptGame(const std::string& id);

}  // namespace platform
