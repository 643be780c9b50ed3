/*
 * Carries out the open and save commands, from the name to the message on failure. fileFor settles
 * the name, asking if it is empty, and each command then writes or reads that file. Opening checks
 * the result of the read before it touches the game, so a refused file changes nothing. openGame
 * and openBoard only find the name and pass its disk path to openGameAt and openBoardAt, which do
 * the loading.
 */
#include "ui/file_commands.h"

#include "display/board_view.h"
#include "display/canvas.h"
#include "files/file_rules.h"
#include "files/game_file.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen_frames.h"
#include "ui/text_entry.h"

namespace vorendal {

namespace {

// The typed (or current) name as the file it stands for; "" asks first.
FileResult fileFor(ButtonTable& buttons, std::string name, const char* prompt, const char* extension) {
    if (name.empty()) name = askFileName(buttons, prompt);
    // Still empty after the question means cancelled, which is the outcome a default FileResult
    // has.
    if (name.empty()) return {};
    return {FileOutcome::Done, fileNameFor(name, extension)};
}

// Returns once the message is dismissed; the result keeps its name.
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
    GameState& s = g.state;
    // A game opened from another folder goes back to its own file.
    if (!name.empty() && name == s.file.currentFileName && !s.file.currentFilePath.empty()) {
        // No name is asked for or cleaned here, and the file name and path stay as they are.
        FileResult r{FileOutcome::Done, name};
        if (!writeGameFile(s.file.currentFilePath, g)) return failed(r, "Can't save.");
        s.file.gameChanged = false;
        return r;
    }
    FileResult r = fileFor(buttons, std::move(name), "Save game as:", kGameExtension);
    if (r.cancelled()) return r;
    // Set before the write, so a failed save also leaves the new name current. The parameter has
    // been moved from; only r.name is valid now.
    s.file.currentFileName = r.name;
    // Without this, a later save under the same name would go back to the file in the other
    // folder.
    s.file.currentFilePath.clear();
    if (!writeGameFile(diskName(r.name), g)) return failed(r, "Can't save.");
    s.file.gameChanged = false;
    return r;
}

FileResult openGame(ButtonTable& buttons, const MenuSet& menus, Game& g, BoardView& v, std::string name,
                    int liveColourCount, int liveLevel, float now) {
    FileResult r = fileFor(buttons, std::move(name), "Open game:", kGameExtension);
    if (r.cancelled()) return r;
    return openGameAt(menus, g, v, diskName(r.name), r.name, liveColourCount, liveLevel, now);
}

FileResult openGameAt(const MenuSet& menus, Game& g, BoardView& v, const std::string& path, const std::string& name,
                      int liveColourCount, int liveLevel, float now) {
    const FileResult r{FileOutcome::Done, name};
    const SavedGameResult read = readGameFile(path, liveColourCount, liveLevel);
    if (!read.ok()) return failed(r, "Can't load file.");
    // Comes before applySavedGame, while g still holds the board these marks were made on.
    if (v.markState > 0) clearMarks(g, v);
    resetMarks(v);
    applySavedGame(g, read.game, r.name, now);
    // applySavedGame is given only the name, so a path that the name alone would not lead to is
    // kept here for saveGame.
    if (path != diskName(name)) g.state.file.currentFilePath = path;
    // Only a warning: the game is already taken over and the result stays Done.
    if (read.game.nameLineMissing) showMessage("Can't save high score.");
    drawGameScreen(menus, g, v);
    return r;
}

FileResult saveBoard(ButtonTable& buttons, Game& g, std::string name) {
    FileResult r = fileFor(buttons, std::move(name), "Save board as:", kBoardExtension);
    if (r.cancelled()) return r;
    GameState& s = g.state;
    s.file.currentFileName = r.name;
    if (!writeBoardFile(diskName(r.name), g.board, s.position.hexGrid, s.position.tileCount))
        return failed(r, "Can't save.");
    // Reached only after a successful write; a failure leaves the board name and gameChanged
    // alone.
    s.file.customBoardName = s.file.currentFileName;
    s.file.gameChanged = false;
    return r;
}

FileResult openBoard(ButtonTable& buttons, Game& g, std::string name) {
    FileResult r = fileFor(buttons, std::move(name), "Open board:", kBoardExtension);
    if (r.cancelled()) return r;
    return openBoardAt(g, diskName(r.name), r.name);
}

// Draws nothing itself; showing the new board is left to the caller.
FileResult openBoardAt(Game& g, const std::string& path, const std::string& name) {
    const FileResult r{FileOutcome::Done, name};
    const SavedBoardResult read = readBoardFile(path);
    if (!read.ok()) return failed(r, "Can't load file.");
    applySavedBoard(g, read.board, r.name);
    return r;
}

}  // namespace vorendal
