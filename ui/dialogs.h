// Framed panels, buttons and the two small dialogs every screen shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorendal {

struct ButtonSlot {
    int16_t state = 0;  // 0 disabled, 1 normal, 2 selected / checked
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    // What the keys' frame needs of the button: its kind (0 for a slot
    // never drawn), its caption and where it stands. A radio or check box
    // redrawn with an empty caption (only its marker) keeps its caption.
    int16_t kind = 0;
    int16_t row = 0, col = 0;
    std::string caption;
};

// The buttons a dialog has drawn, by id: what its presses are tested on.
// Each dialog empties the table as it opens (clearButtons), so that it
// tests its own buttons only, whatever an earlier dialog drew.
constexpr int kButtonSlots = 21;
struct ButtonTable {
    ButtonSlot slots[kButtonSlots];
};

inline void clearButtons(ButtonTable& t) { t = ButtonTable{}; }

enum ButtonKind { kPushButton = 1, kRadioButton = 2, kCheckBox = 3 };

// A raised frame; with the corners swapped, a sunken one.
void drawPanel(int x1, int y1, int x2, int y2);
// Draws a button and records it in the table under `id`.
void drawButton(ButtonTable& t, int id, int kind, int row, int col, std::string_view caption, int state);
// The smallest id 1..lastId whose rectangle holds (x, y) strictly; 0 if none.
int buttonAt(const ButtonTable& t, int x, int y, int lastId);

// The message box; returns with the pointer hidden. Its " OK " is never
// tested and is kept in a table of its own: the box opens anywhere, over
// any dialog and on the last failure.
void showMessage(std::string_view text);
// The message box of showMessage without its button, for a wait that
// asks nothing (the caller keeps the screen beneath and puts it back).
void drawNotice(std::string_view text);

// "Do you want to save before procede?": 1 yes, 2 cancel, 3 no. The caller
// saves and restores the screen beneath.
enum SaveAnswer { kAnswerYes = 1, kAnswerCancel = 2, kAnswerNo = 3 };
int askSaveFirst(ButtonTable& buttons);
// The same question over whatever is on the screen, which comes back
// afterwards; the pointer is left hidden.
int askSaveFirstOverScreen(ButtonTable& buttons);

// A question with "Yes" and "No" over whatever is on the screen, which
// comes back afterwards: true for Yes (Enter, Ctrl+C, Y); No, Escape and
// N, and the end of the session, are false. The pointer is left hidden.
bool askYesOrNo(ButtonTable& buttons, std::string_view question);

}  // namespace vorendal
