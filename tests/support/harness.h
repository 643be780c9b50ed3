// What the tests that drive the game share: a fresh headless machine and
// an empty game directory holding the tile pictures, and ways to read the
// screen back the way a player sees it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "model/rules.h"

namespace vorendal::testing {

// The session the tests' runs of the program play in.
Session& session();
// A fresh session for the next run, and the screen's records back to
// their start; the hint's budget stays as the test set it.
void resetSession();
// runProgram on the test's session.
int runProgram();

// Each test starts on a reset machine and session, in its own directory.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Puts VORENDAL.PIC into the test's directory.
    void providePictures();
    std::filesystem::path dir;

private:
    std::filesystem::path home;
};

// A test that plays a board of its own on the game screen, the pictures
// provided.
class PlayTest : public GameTest {
protected:
    void SetUp() override;
    // A fresh machine for another run in the same directory.
    static void restart();
    // Past the title, then the board of these rows on the game screen.
    static void play(int hex, std::vector<std::string> rows, int limit = 6);
};

// Graphics mode with the game palette and the pictures loaded, as after
// start-up, without the title screen.
void enterTestGraphics();

int pixel(int x, int y);
// The whole frame, pixel by pixel, to compare one screen with another.
std::vector<uint8_t> screen();
// The names of the files in the current directory.
std::set<std::string> filesHere();
// A file's bytes; "<none>" when it cannot be opened.
std::string bytesOf(const std::string& name);
// Makes or replaces a file holding these bytes.
void writeBytes(const std::string& name, const std::string& bytes);
// The permission bits of a file (a failed stat fails the test).
unsigned modeOf(const std::string& name);
// Preferences with the save question on: a changed game is guarded.
inline constexpr const char* kAskingPreferences =
    " 6             1             1             3 \r\n";
// The keys that answer a question of "Yes" and "No", and whether each
// says Yes.
struct AnswerKey {
    const char* name;
    const char* key;
    bool yes;
};
inline constexpr AnswerKey kYesNoKeys[] = {{"Enter", "\r", true},     {"Ctrl+C", "\x03", true}, {"y", "y", true},
                                           {"Y", "Y", true},          {"Escape", "\x1b", false}, {"n", "n", false},
                                           {"N", "N", false}};
// The text in a row of the text grid, read glyph by glyph.
std::string textAt(int row, int col, int length);
// The colour of the set pixels of a text cell (-1 when it is blank).
int textColourAt(int row, int col);

// What the game said for a screen reader after the first `mark` things
// it said (a size of headless::saidAll()), but the counts of the status
// panel, which it says whenever a count of movable tiles completes.
std::vector<std::string> saidSince(size_t mark);
// Queues a check that `keys`, typed (character 0 and the next as one
// extended key), make the game say `words` last (the counts aside), and
// say something: said again, the same words count.
void expectSays(const std::string& keys, const std::string& words);

// Replaces the game in progress by a fresh one on a board drawn as text
// (as drawnBoard draws it: '.' no cell, '0' empty, '1'..'7' a tile; a
// custom board with the given colour limit) and draws the game screen,
// as a new game would. Meant to run inside the game, from a script step.
void installBoard(int hexGrid, const std::vector<std::string>& rows, int colourLimit = 6);

// The centre of a cell on the screen.
struct Point {
    int x;
    int y;
};
Point cellCentre(int hexGrid, Cell c);

// Script: "Click to continue." away with a key, then board 1 on the
// main menu.
void continuePastTitle();

// A fresh run of the program, past the title: `before` plays to the game,
// then `step` runs inside it as a script step and `input` plays to what
// the step opened. The program must take the whole script and end with 0.
void runStepInGame(const std::function<void()>& before, const std::function<void()>& step,
                   const std::function<void()>& input);

// Runs the program on the script queued so far. The whole script must
// run (a step added after the last one has to be reached) and the
// program end with `status` once the script is done.
void runScript(int status = 0);
// For a script whose last input ends the program: every step must have
// been taken, the program must end there, with `status`.
void runToExit(int status = 0);

// Everything a saved game keeps, compared field by field: the cells (but
// the header column, which a save writes anew), the state and the move
// history. `where` names the case in the messages.
void expectSameGame(const Game& got, const Game& want, const std::string& where);

}  // namespace vorendal::testing

namespace vorendal {

// The tests' session and their runs of the program, by their short names.
using testing::resetSession;
using testing::runProgram;
using testing::session;

}  // namespace vorendal
