#include "ui/preferences_dialog.h"

#include <string>

#include "display/canvas.h"
#include "ui/dialog_runner.h"
#include "ui/dialogs.h"
#include "ui/file_messages.h"
#include "ui/mymo.h"

namespace vorendal {

namespace {

const char* const kSchemeNames[4] = {"Single", "2 Primary", "Rainbow", "Gray, too"};
const char* const kLevelNames[5] = {"Easier", "Easy", "Normal", "Hard", "Harder"};

struct Dialog {
    Preferences work;
    int rememberedLevel = 0;  // the level before a switch to fewer than 6 colours
};

int levelWidget(int level) { return level + kPrefFirstLevel - 1; }
int widgetRow(int widget) {
    return widget < kPrefFirstLevel ? widget + 9 : widget + 5;
}

// A radio or check box redrawn with an empty caption: only its marker.
void mark(int widget, int kind, int state) {
    const int col = widget < kPrefFirstLevel ? 20 : widget < kPrefUndo ? 35 : 48;
    const int row = widget < kPrefUndo ? widgetRow(widget) : widget == kPrefUndo ? 14 : 16;
    drawButton(widget, kind, row, col, "", state);
}

// Levels "Easy" to "Harder" with their captions, grey or normal.
void drawLevels(int from, int state) {
    for (int id = from; id <= levelWidget(5); ++id)
        drawButton(id, kRadioButton, widgetRow(id), 35, kLevelNames[id - kPrefFirstLevel], state);
}

void showMarks(Dialog& d) {
    if (d.work.colourCount < 6) {
        drawLevels(levelWidget(2), 0);
        d.work.level = 1;
    } else {
        drawLevels(levelWidget(2), 1);
    }
    mark(schemeWidget(d.work.colourCount), kRadioButton, 2);
    if (d.work.askSaveChange != 0) mark(kPrefAskSave, kCheckBox, 2);
    if (d.work.undoEnabled != 0) mark(kPrefUndo, kCheckBox, 2);
    mark(levelWidget(d.work.level), kRadioButton, 2);
}

void drawDialog() {
    const Rect a = kPreferencesArea;
    fillBox(a.left, a.top, a.right, a.bottom, 0);
    drawPanel(a.left, a.top, a.right, a.bottom);
    moveTextCursor(10, 35);
    printText("Preference");
    drawButton(kPrefOk, kPushButton, 21, 58, "   OK   ", 1);
    drawButton(kPrefCancel, kPushButton, 21, 44, " Cancel ", 1);
    drawButton(kPrefSave, kPushButton, 21, 30, "  Save  ", 1);
    drawButton(kPrefDefault, kPushButton, 21, 16, "Default ", 1);
    moveTextCursor(13, 17);
    printText("Tile           Level");
    for (int i = 0; i < 4; ++i)
        drawButton(kPrefFirstScheme + i, kRadioButton, widgetRow(kPrefFirstScheme + i), 20,
                   kSchemeNames[i], 1);
    drawLevels(kPrefFirstLevel, 1);
    drawButton(kPrefUndo, kCheckBox, 14, 48, "Enable Undo/Redo", 1);
    drawButton(kPrefAskSave, kCheckBox, 16, 48, "Ask 'Save change?'", 1);
}

void resetToDefaults(Dialog& d) {
    mark(schemeWidget(d.work.colourCount), kRadioButton, 1);
    if (d.work.askSaveChange != 0) mark(kPrefAskSave, kCheckBox, 1);
    if (d.work.undoEnabled != 0) mark(kPrefUndo, kCheckBox, 1);
    mark(levelWidget(d.work.level), kRadioButton, 1);
    d.work = defaultPreferences;
    showMarks(d);
}

void chooseScheme(Dialog& d, int id) {
    if (id <= kPrefFirstScheme + 1 && d.work.colourCount > 3) {
        d.rememberedLevel = d.work.level;
        drawLevels(levelWidget(2), 0);
        d.work.level = 1;
        mark(levelWidget(1), kRadioButton, 2);
    } else if (id >= kPrefFirstScheme + 2 && d.work.colourCount < 6) {
        drawLevels(levelWidget(1), 1);
        if (d.rememberedLevel > 0) d.work.level = d.rememberedLevel;
        mark(levelWidget(d.work.level), kRadioButton, 2);
    }
    const int previous = schemeWidget(d.work.colourCount);
    if (id == previous) return;
    mark(id, kRadioButton, 2);
    d.work.colourCount = schemeColourCount(id);
    mark(previous, kRadioButton, 1);
}

void chooseLevel(Dialog& d, int id) {
    if (d.work.colourCount < 6 && id > levelWidget(1)) return;
    const int previous = levelWidget(d.work.level);
    if (id == previous) return;
    mark(id, kRadioButton, 2);
    mark(previous, kRadioButton, 1);
    d.work.level = id - kPrefFirstLevel + 1;
}

void toggle(int& flag, int widget) {
    flag = 1 - flag;
    mark(widget, kCheckBox, flag != 0 ? 2 : 1);
}

// A widget chosen; the dialog stays open.
void change(Dialog& d, int id) {
    switch (id) {
    case kPrefSave:
        savePreferences(d.work);  // says "Can't save preference." itself
        break;
    case kPrefDefault:
        resetToDefaults(d);
        break;
    case kPrefUndo:
        toggle(d.work.undoEnabled, kPrefUndo);
        break;
    case kPrefAskSave:
        toggle(d.work.askSaveChange, kPrefAskSave);
        break;
    default:
        if (id < kPrefFirstLevel) chooseScheme(d, id);
        else chooseLevel(d, id);
    }
}

}  // namespace

int schemeWidget(int colourCount) { return (colourCount + 1) / 2 + 4; }

int schemeColourCount(int widget) { return widget == 7 ? 6 : 2 * widget - 9; }

bool runPreferencesDialog(Preferences& live) {
    drawDialog();
    Dialog d;
    d.work = live;
    d.rememberedLevel = 0;
    showMarks(d);
    static constexpr KeyAnswer keys[] = {{kEscape, kPrefCancel}, {kEnter, kPrefOk}, {kCtrlC, kPrefOk}};
    // The pointer is hidden while a widget changes.
    const int answer = runDialog({.keys = keys,
                                  .lastButton = kPrefAskSave,
                                  .quietFirst = false,
                                  .closes = [&d](int id) {
                                      mouseHide();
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
