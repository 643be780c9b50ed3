// What every dialog shares: the areas they open in, the guard that keeps
// the screen beneath one, and the loop that waits for its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace vorendal {

struct ButtonTable;

// A rectangle of the screen, both corners included.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr Rect inset(Rect r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The areas the dialogs open in.
constexpr Rect kMessageArea{170, 190, 470, 290};  // message boxes and questions
constexpr Rect kEntryArea{170, 174, 470, 290};    // text entry and the high score
constexpr Rect kAboutArea{170, 140, 470, 340};
constexpr Rect kPreferencesArea{100, 134, 540, 346};

// Clears `area` and draws the raised frame one pixel inside it.
void drawDialogBox(Rect area);

// Hides the pointer and keeps the screen of `area`; at the end of its
// scope hides the pointer again and puts that screen back. Each guard
// keeps its own copy, so that one dialog may open over another.
struct SavedArea {
    explicit SavedArea(Rect area);
    ~SavedArea();
    SavedArea(const SavedArea&) = delete;
    SavedArea& operator=(const SavedArea&) = delete;

    Rect area;
    std::vector<uint16_t> beneath;
};

// A one-character key and the answer it gives.
struct KeyAnswer {
    char key;
    int answer;
};

// What a dialog answers to. Answers are not 0; a button's answer is its id.
struct DialogInput {
    std::span<const KeyAnswer> keys = {};  // keys that answer
    const ButtonTable* buttons = nullptr;  // the buttons, by id
    int lastButton = 0;               // buttons 1..lastButton answer
    // Any key or press answers this at once, the press still held (a
    // message box); keys and buttons are then not looked at.
    int anyInput = 0;
    // Waits first until no button is held and drops waiting keys.
    bool quietFirst = true;
    // Gets every other one-character key (a typed text).
    std::function<void(char)> typed = nullptr;
    // Told of each answer; false keeps the dialog open (a widget that
    // changed, OK on an empty field). Without it every answer closes.
    std::function<bool(int)> closes = nullptr;
};

// Shows the pointer twice, so that it shows even after two hides, then
// reads keys and presses until an answer closes the dialog. A press
// answers by the button under the pointer once every button is up, so that
// neither it nor its release reaches what is beneath; a press beside the
// buttons and an extended key (but the arrows of the frame below) are
// ignored; a close of the window reads as Escape. Returns the answer, or
// 0 when the session ends; the pointer is left as shown.
// A dialog of buttons without typing has a frame of the keys over its
// buttons 1..lastButton (those drawn, not grey): the arrows and J L I K
// step it to the nearest one that way, Space answers the one it stands
// on, the first of these keys only shows it, on Enter's button; each
// button it reaches is said with its state. Its other keys answer as ever.
int runDialog(const DialogInput& input);

// A push button of a question, on row 17; its id is its answer.
struct QuestionButton {
    int answer;
    int col;
    const char* caption;
};

// Asks `question` (up to three lines, split at '\n') in the message box with its buttons, drawn into `table`
// in the order given, and the keys that answer; the screen reader is told
// the question. Returns as runDialog does. The caller keeps the area
// beneath.
int askQuestion(ButtonTable& table, std::string_view question, std::span<const QuestionButton> buttons,
                std::span<const KeyAnswer> keys);

}  // namespace vorendal
