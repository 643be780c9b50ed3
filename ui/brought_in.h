// Saved games and boards the player brings in from outside the game while
// it runs: on the browser page, files dropped onto it, taken from its
// Files panel's chooser, or the installed page was launched with. They
// come from a source the page sets; elsewhere none come. A screen takes
// them on its loop (runScreen) and opens the one to open as "Open Game"
// or "Open Board" would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs.h"

namespace vorendal {

// One file as it came: its name on the player's machine (UTF-8) and its bytes.
struct FileBytes {
    std::string name;
    std::string bytes;
};

// Where they come from: whether files wait, and the next files brought in
// at once (one drop, one choice, one launch), in their order.
struct FileSource {
    std::function<bool()> waiting;
    std::function<std::vector<FileBytes>()> take;
};
void setFileSource(FileSource source);
// Files brought in wait to be taken.
bool filesBroughtIn();

// A file brought in and stored in the game's folder, under its name in
// the game (code page 437), to open: a saved game, or a board.
struct BroughtInFile {
    std::string name;
    bool board = false;
};

// Takes the next files brought in at once. Each is checked whole by its
// kind's reader (.TGM a game, with the live colour count and level for
// one that holds none; .BRD a board; in any case); one refused gets
// "Can't load file.", and of several, each refused one gets "Can't load
// NAME." with its own name. Then, when any is good, `mayOpen` (the
// screen's save question; none for a screen without work to lose) may
// cancel the rest: nothing is stored then. Each good file is stored in
// the game's folder under its name (8 characters, its extension in upper
// case); a stored file of that name in any case with other bytes is
// replaced, under its own spelling, only when the player says Yes to
// "Replace the stored NAME?". A write that fails says "Can't save.".
// The first file stored is the one to open; nothing when none is.
std::optional<BroughtInFile> takeBroughtIn(ButtonTable& buttons, int liveColourCount, int liveLevel,
                                           const std::function<bool()>& mayOpen);

}  // namespace vorendal
