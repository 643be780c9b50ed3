// The file the program is given to open at its start (the command line,
// a file manager's "Open with", a file dropped on the program): a saved
// game or a board in any folder, its path made whole before the game
// enters its own folder.
#pragma once

#include <string>

namespace vorendal {

enum class StartFileKind {
    None,     // no file given
    Game,     // .TGM in any case
    Board,    // .BRD in any case
    Unknown,  // another name: no reader takes it
};

struct StartFile {
    StartFileKind kind = StartFileKind::None;
    std::string path;  // absolute, UTF-8
    std::string name;  // its last name in the game's code page, '?' for a character it lacks
};

// The file named by a program argument, relative to the current
// directory. When no file of that name is there, its last name is matched
// without regard to case in its folder, as the game matches its own files.
StartFile startFileAt(const std::string& argument);

// A name on disk in the game's code page, '?' for each character the code
// page lacks or that is no UTF-8.
std::string gameNameOrMarks(const std::string& diskName);

}  // namespace vorendal
