// Saving and opening games and boards as the player does it: the name
// asked for when there is none, the file written or read and checked
// whole, and the game's message when that failed.
#pragma once

#include <string>

#include "display/board_view.h"
#include "model/rules.h"
#include "ui/dialogs.h"
#include "ui/menus.h"

namespace vorendal {

// What became of an open or a save.
enum class FileOutcome {
    Cancelled,  // the player cancelled the name: nothing changed
    Failed,     // the message was shown; the game in memory is as it was
    Done,
};

struct FileResult {
    FileOutcome outcome = FileOutcome::Cancelled;
    std::string name;  // the cleaned name used; "" when cancelled
    bool done() const { return outcome == FileOutcome::Done; }
    bool cancelled() const { return outcome == FileOutcome::Cancelled; }
};

// The name question ("Save game as:" and the others) over the screen,
// which it puts back; "" when cancelled. Each operation below that asks
// for a name asks it with its buttons drawn into `buttons`.
std::string askFileName(ButtonTable& buttons, const char* prompt);

// "Save game as:" when name is "". Writes the game whole beside the old
// file and renames it over; "Can't save." when that failed or the old
// file is read-only or no regular file, the old file then untouched.
// currentFileName becomes the name either way; a save clears gameChanged.
// The current name of a game opened from another folder (openGameAt) is
// written back to that file, with the same rules.
// Names are the game's (code page 437); on disk they are their UTF-8.
FileResult saveGame(ButtonTable& buttons, Game& g, std::string name);

// "Open game:" when name is "". A file that is refused shows "Can't load
// file." and leaves the game, its file names and the screen as they were.
// An opened game is taken over with its clock restarted at now and the
// game screen drawn with the menus in force, the marks of the board gone;
// a custom-board game without its name line says "Can't save high
// score.". gameChanged is left to the caller.
FileResult openGame(ButtonTable& buttons, const MenuSet& menus, Game& g, BoardView& v, std::string name,
                    int liveColourCount, int liveLevel, float now);
// The same for the file at a path on disk of any folder, known by `name`
// in the game; "Save" writes a game from outside the game's folder back
// to that path.
FileResult openGameAt(const MenuSet& menus, Game& g, BoardView& v, const std::string& path, const std::string& name,
                      int liveColourCount, int liveLevel, float now);

// The editor's board (editing form): "Save board as:" when name is "".
// The file holds its playing form; the board in memory stays as it is.
FileResult saveBoard(ButtonTable& buttons, Game& g, std::string name);

// "Open board:" when name is "". A checked board becomes the board of
// number 0 in playing form; the caller converts it as it needs. A refused
// file shows "Can't load file." and changes nothing.
FileResult openBoard(ButtonTable& buttons, Game& g, std::string name);
// The same for the board at a path on disk of any folder, known by `name`.
FileResult openBoardAt(Game& g, const std::string& path, const std::string& name);

}  // namespace vorendal
