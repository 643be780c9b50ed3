/*
 * Carries out the open and save commands, from the name to the message. Each operation gets its
 * name through fileFor and returns at once when that was cancelled; a file that cannot be read or
 * written goes through failed. Opening touches the game only after the file has been accepted,
 * whereas saving sets the current file name before it writes.
 */
#include "ui/file_commands.h"

#include "display/board_view.h"
#include "display/canvas.h"
#include "files/dos_files.h"
#include "files/game_file.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/mymo.h"
#include "ui/screen_frames.h"
#include "ui/text_entry.h"

namespace vorendal {

namespace {

// The typed (or current) name as the file it stands for; "" asks first.
FileResult fileFor(ButtonTable& buttons, std::string name, const char* prompt, const char* extension) {
    if (name.empty()) name = askFileName(buttons, prompt);
    if (name.empty()) return {};
    // Done is set ahead of the work; failed changes it when the file operation goes wrong.
    return {FileOutcome::Done, fileNameFor(name, extension)};
}

// Keeps the name in the result, so the caller still learns which file was meant.
FileResult failed(FileResult r, const char* message) {
    showMessage(message);
    r.outcome = FileOutcome::Failed;
    return r;
}

}  // namespace

std::string askFileName(ButtonTable& buttons, const char* prompt) {
    const SavedArea beneath(kEntryArea);
    return enterText(buttons, prompt);
}

FileResult saveGame(ButtonTable& buttons, Game& g, std::string name) {
    FileResult r = fileFor(buttons, std::move(name), "Save game as:", kGameExtension);
    if (r.cancelled()) return r;
    g.state.currentFileName = r.name;
    if (!writeGameFile(diskName(r.name), g)) return failed(r, "Can't save.");
    // Reached only after a successful write, so a failed save leaves gameChanged as it was.
    g.state.gameChanged = 0;
    return r;
}

FileResult openGame(ButtonTable& buttons, const MenuSet& menus, Game& g, BoardView& v, std::string name,
                    int liveColourCount, int liveLevel, float now) {
    FileResult r = fileFor(buttons, std::move(name), "Open game:", kGameExtension);
    if (r.cancelled()) return r;
    const SavedGameResult read = readGameFile(diskName(r.name), liveColourCount, liveLevel);
    if (!read.ok()) return failed(r, "Can't load file.");
    // Has to come before applySavedGame, while g still holds the game the marks belong to.
    if (v.markState > 0) clearMarks(g, v);
    resetMarks(v);
    applySavedGame(g, read.game, r.name, now);
    // Only a notice: the game has already been taken over and the result stays Done.
    if (read.game.nameLineMissing) showMessage("Can't save high score.");
    drawGameScreen(menus, g, v);
    return r;
}

FileResult saveBoard(ButtonTable& buttons, Game& g, std::string name) {
    FileResult r = fileFor(buttons, std::move(name), "Save board as:", kBoardExtension);
    if (r.cancelled()) return r;
    GameState& s = g.state;
    s.currentFileName = r.name;
    if (!writeBoardFile(diskName(r.name), g.board, s.hexGrid, s.tileCount)) return failed(r, "Can't save.");
    // Unlike currentFileName, this changes only once the board has been written.
    s.customBoardName = s.currentFileName;
    s.gameChanged = 0;
    return r;
}

FileResult openBoard(ButtonTable& buttons, Game& g, std::string name) {
    FileResult r = fileFor(buttons, std::move(name), "Open board:", kBoardExtension);
    if (r.cancelled()) return r;
    const SavedBoardResult read = readBoardFile(diskName(r.name));
    if (!read.ok()) return failed(r, "Can't load file.");
    applySavedBoard(g, read.board, r.name);
    return r;
}

}  // namespace vorendal
