// Where the game plays and where it finds its two read-only data files.
//
// Started in a directory that holds VORENDAL.PIC the game plays there.
// On Windows it also plays in the program's own folder when that holds
// VORENDAL.PIC. Otherwise it plays in the per-user data directory:
// %APPDATA%\Vorendal on Windows, else $XDG_DATA_HOME/vorendal or
// ~/.local/share/vorendal. Either way it reads and writes its files in
// its current directory; only VORENDAL.PIC and VORENDAL.HLP may also come
// from the search path, when the current directory has none of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorendal {

// What the start-up choice looks at.
struct StartPlace {
    bool picturesHere = false;   // the current directory holds VORENDAL.PIC
    std::string xdgDataHome;     // $XDG_DATA_HOME, empty when unset
    std::string home;            // $HOME, empty when unset
    std::string executable;      // absolute path of the running program
    std::string appData = {};    // %APPDATA% on Windows, else empty
    bool picturesBesideProgram = false;  // Windows: the program's folder holds VORENDAL.PIC
};

struct GameDirChoice {
    // Empty: stay in the current directory.
    std::string playDir;
    // Where VORENDAL.PIC and VORENDAL.HLP are looked for after the
    // current directory: ../share/vorendal beside the program's folder.
    std::vector<std::string> dataPath;
};

GameDirChoice chooseGameDir(const StartPlace& place);

// The start-up place of this process: its environment, its current
// directory and the path of its program.
StartPlace currentStartPlace();

// Sets the data search path, then creates the play directory when it is
// missing and makes it current. A missing play directory is made only
// when VORENDAL.PIC is on the search path; without it nothing is made and
// the game stays where it was started. False, with the reason in
// `error`, when the directory cannot be made or entered.
bool enterGameDir(const GameDirChoice& choice, std::string& error);

// The search path for the read-only data files.
void setDataPath(std::vector<std::string> dirs);

// NAME in the current directory (case-blind), else the first file of
// that name (case-blind) in a directory of the search path, else NAME.
std::string resolveDataFile(std::string_view name);

}  // namespace vorendal
