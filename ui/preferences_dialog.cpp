/*
 * Runs the preferences dialog on a working copy of the live record. One table holds place, caption
 * and value of the widgets, looked up by id. The dialog is first drawn with nothing marked, then
 * the record's state is marked on top; after that a change updates the copy and redraws the
 * widgets it affects. Colour count and level are tied: below 6 colours the level is held at 1. The
 * copy reaches the live record only on OK.
 */
#include "ui/preferences_dialog.h"

#include <iterator>
#include <string>
#include <string_view>

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/file_messages.h"
#include "ui/input.h"

namespace vorendal {

namespace {

// Every widget of the dialog, by id: where it stands, its caption and, for
// a radio, the colour count or level it chooses.
struct Widget {
    int id;
    int kind;
    int row, col;
    const char* caption;
    int value = 0;
};

// Rows stand in id order, since widget() finds id n at index n - 1; the two assertions below stop
// the build on a missing or misplaced row.
constexpr Widget kWidgets[] = {
    {kPrefOk, kPushButton, 21, 58, "   OK   "},
    {kPrefCancel, kPushButton, 21, 44, " Cancel "},
    {kPrefSave, kPushButton, 21, 30, "  Save  "},
    {kPrefDefault, kPushButton, 21, 16, "Default "},
    {kPrefFirstScheme, kRadioButton, 14, 20, "Single", 1},
    {kPrefFirstScheme + 1, kRadioButton, 15, 20, "2 Primary", 3},
    {kPrefFirstScheme + 2, kRadioButton, 16, 20, "Rainbow", 6},
    {kPrefFirstScheme + 3, kRadioButton, 17, 20, "Gray, too", 7},
    {kPrefFirstLevel, kRadioButton, 14, 35, "Easier", 1},
    {kPrefFirstLevel + 1, kRadioButton, 15, 35, "Easy", 2},
    {kPrefFirstLevel + 2, kRadioButton, 16, 35, "Normal", 3},
    {kPrefFirstLevel + 3, kRadioButton, 17, 35, "Hard", 4},
    {kPrefFirstLevel + 4, kRadioButton, 18, 35, "Harder", 5},
    {kPrefUndo, kCheckBox, 14, 48, "Enable Undo/Redo"},
    {kPrefAskSave, kCheckBox, 16, 48, "Ask 'Save change?'"},
    {kPrefSolvable, kCheckBox, 18, 48, "Solvable deals"},
};
static_assert(std::size(kWidgets) == kPrefLastWidget);

constexpr const Widget& widget(int id) { return kWidgets[id - 1]; }
constexpr bool isScheme(int id) { return id >= kPrefFirstScheme && id < kPrefFirstLevel; }
constexpr bool isLevel(int id) { return id >= kPrefFirstLevel && id < kPrefUndo; }

// The widget from `first` to `last` whose value is `value`; `first` if none.
constexpr int widgetOf(int first, int last, int value) {
    // The range matters because values repeat between groups: 3 is "2 Primary" among the schemes
    // but "Normal" among the levels.
    for (int id = first; id <= last; ++id)
        if (widget(id).value == value) return id;
    return first;
}

constexpr int levelWidget(int level) { return widgetOf(kPrefFirstLevel, kPrefUndo - 1, level); }

constexpr bool widgetsInOrder() {
    for (int id = 1; id <= kPrefLastWidget; ++id)
        if (widget(id).id != id) return false;
    return true;
}
static_assert(widgetsInOrder());

struct Dialog {
    ButtonTable& buttons;
    Preferences work;
    int rememberedLevel = 0;  // the level before a switch to fewer than 6 colours
};

// State 0 draws a widget grey, 1 normal and 2 marked. A mark is removed by drawing state 1 again,
// so callers must still know what was marked.
void drawWidget(Dialog& d, int id, std::string_view caption, int state) {
    const Widget& w = widget(id);
    drawButton(d.buttons, id, w.kind, w.row, w.col, caption, state);
}

// A radio or check box redrawn with an empty caption: only its marker.
void mark(Dialog& d, int id, int state) { drawWidget(d, id, "", state); }

// Levels "Easy" to "Harder" with their captions, grey or normal.
void drawLevels(Dialog& d, int from, int state) {
    for (int id = from; isLevel(id); ++id) drawWidget(d, id, widget(id).caption, state);
}

void showMarks(Dialog& d) {
    // A record with fewer than 6 colours has the copy's level forced to 1, so OK stores 1 even if
    // nothing was touched. The level it had is not put into rememberedLevel.
    if (d.work.colourCount < 6) {
        drawLevels(d, levelWidget(2), 0);
        d.work.level = 1;
    } else {
        drawLevels(d, levelWidget(2), 1);
    }
    mark(d, schemeWidget(d.work.colourCount), 2);
    if (d.work.askSaveChange != 0) mark(d, kPrefAskSave, 2);
    if (d.work.undoEnabled != 0) mark(d, kPrefUndo, 2);
    if (d.work.solvableDeals) mark(d, kPrefSolvable, 2);
    mark(d, levelWidget(d.work.level), 2);
}

void drawDialog(Dialog& d) {
    const Rect a = kPreferencesArea;
    fillBox(a.left, a.top, a.right, a.bottom, 0);
    drawPanel(a.left, a.top, a.right, a.bottom);
    moveTextCursor(10, 35);
    printText("Preference");
    for (int id = kPrefOk; id < kPrefFirstScheme; ++id) drawWidget(d, id, widget(id).caption, 1);
    moveTextCursor(13, 17);
    printText("Tile           Level");
    for (int id = kPrefFirstScheme; isScheme(id); ++id) drawWidget(d, id, widget(id).caption, 1);
    drawLevels(d, kPrefFirstLevel, 1);
    drawWidget(d, kPrefUndo, widget(kPrefUndo).caption, 1);
    drawWidget(d, kPrefAskSave, widget(kPrefAskSave).caption, 1);
    drawWidget(d, kPrefSolvable, widget(kPrefSolvable).caption, 1);
}

void resetToDefaults(Dialog& d) {
    // The old values tell which widgets are marked, so the marks are cleared before the copy is
    // overwritten.
    mark(d, schemeWidget(d.work.colourCount), 1);
    if (d.work.askSaveChange != 0) mark(d, kPrefAskSave, 1);
    if (d.work.undoEnabled != 0) mark(d, kPrefUndo, 1);
    if (d.work.solvableDeals) mark(d, kPrefSolvable, 1);
    mark(d, levelWidget(d.work.level), 1);
    d.work = defaultPreferences;
    showMarks(d);
}

void chooseScheme(Dialog& d, int id) {
    // Both branches test the colour count still in force, so it changes only after them. From
    // "Rainbow" at level 4, "2 Primary" remembers 4, greys levels 2 to 5 and marks "Easier"; going
    // back to "Rainbow" redraws the levels unmarked and marks level 4 again. Moves between 1 and 3
    // or between 6 and 7 leave the level alone.
    const bool fewColours = schemeColourCount(id) < 6;
    if (fewColours && d.work.colourCount > 3) {
        d.rememberedLevel = d.work.level;
        drawLevels(d, levelWidget(2), 0);
        d.work.level = 1;
        mark(d, levelWidget(1), 2);
    } else if (!fewColours && d.work.colourCount < 6) {
        drawLevels(d, levelWidget(1), 1);
        if (d.rememberedLevel > 0) d.work.level = d.rememberedLevel;
        mark(d, levelWidget(d.work.level), 2);
    }
    const int previous = schemeWidget(d.work.colourCount);
    // Without this return, choosing the marked radio again would end with it unmarked, as the
    // previous one is cleared last.
    if (id == previous) return;
    mark(d, id, 2);
    d.work.colourCount = schemeColourCount(id);
    mark(d, previous, 1);
}

void chooseLevel(Dialog& d, int id) {
    // Refuses the greyed levels: below 6 colours only "Easier" passes, and it is already in force.
    if (d.work.colourCount < 6 && widget(id).value > 1) return;
    const int previous = levelWidget(d.work.level);
    if (id == previous) return;
    mark(d, id, 2);
    mark(d, previous, 1);
    d.work.level = widget(id).value;
}

void toggle(Dialog& d, int& flag, int id) {
    // Swaps 0 and 1, so the flag has to hold one of these two.
    flag = 1 - flag;
    mark(d, id, flag != 0 ? 2 : 1);
}

// A widget chosen; the dialog stays open.
void change(Dialog& d, int id) {
    switch (id) {
    case kPrefSave:
        // Writes the working copy; the live record still waits for OK.
        savePreferences(d.work);  // says "Can't save preference." itself
        break;
    case kPrefDefault:
        resetToDefaults(d);
        break;
    case kPrefUndo:
        toggle(d, d.work.undoEnabled, kPrefUndo);
        break;
    case kPrefAskSave:
        toggle(d, d.work.askSaveChange, kPrefAskSave);
        break;
    case kPrefSolvable:
        d.work.solvableDeals = !d.work.solvableDeals;
        mark(d, kPrefSolvable, d.work.solvableDeals ? 2 : 1);
        break;
    default:
        // The ids left here are the radios, 5 to 13: OK and Cancel close the dialog before
        // change() is called.
        if (isScheme(id)) chooseScheme(d, id);
        else chooseLevel(d, id);
    }
}

}  // namespace

int schemeWidget(int colourCount) { return widgetOf(kPrefFirstScheme, kPrefFirstLevel - 1, colourCount); }

// Indexes the table directly, so the id has to lie within 1 to kPrefLastWidget.
int schemeColourCount(int id) { return widget(id).value; }

namespace {

// The dialog and its choices, for a screen reader.
void announceDialog(const Dialog& d) {
    const auto onOff = [](int flag) { return flag != 0 ? " on" : " off"; };
    platform::announce(std::string("Preference: Tile ") + widget(schemeWidget(d.work.colourCount)).caption +
                       ", Level " + widget(levelWidget(d.work.level)).caption + ", Enable Undo/Redo" +
                       onOff(d.work.undoEnabled) + ", Ask 'Save change?'" + onOff(d.work.askSaveChange) +
                       ", Solvable deals" + onOff(d.work.solvableDeals ? 1 : 0));
}

}  // namespace

bool runPreferencesDialog(ButtonTable& buttons, Preferences& live) {
    clearButtons(buttons);
    Dialog d{buttons, live, 0};
    drawDialog(d);
    showMarks(d);
    // Comes after showMarks, which may have lowered the level, so that the level said is the one
    // marked.
    announceDialog(d);
    static constexpr KeyAnswer keys[] = {{kEscape, kPrefCancel}, {kEnter, kPrefOk}, {kCtrlC, kPrefOk}};
    // The pointer is hidden while a widget changes.
    const int answer = runDialog({.keys = keys,
                                  .buttons = &d.buttons,
                                  .lastButton = kPrefLastWidget,
                                  .quietFirst = false,
                                  .closes = [&d](int id) {
                                      mouseHide();
                                      // OK and Cancel leave before mouseShow, which keeps the
                                      // pointer hidden for the caller; an answer of 0 gets the
                                      // same below.
                                      if (id == kPrefOk || id == kPrefCancel) return true;
                                      change(d, id);
                                      mouseShow();
                                      return false;
                                  }});
    if (answer == 0) mouseHide();
    if (answer != kPrefOk) return false;
    live = d.work;
    return true;
}

}  // namespace vorendal
