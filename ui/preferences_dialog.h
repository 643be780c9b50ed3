// The preferences dialog: colour scheme, level and the three switches of a
// working copy; "   OK   " puts the copy into the live record, " Cancel "
// drops it, "  Save  " writes it to VORENDAL.PRF and "Default " resets it.
#pragma once

#include "files/preferences.h"

namespace vorendal {

struct ButtonTable;

// Widget ids of the dialog.
enum PreferenceWidget {
    kPrefOk = 1,
    kPrefCancel = 2,
    kPrefSave = 3,
    kPrefDefault = 4,
    kPrefFirstScheme = 5,   // "Single" .. "Gray, too": 5 to 8
    kPrefFirstLevel = 9,    // "Easier" .. "Harder": 9 to 13
    kPrefUndo = 14,
    kPrefAskSave = 15,
    kPrefSolvable = 16,     // "Solvable deals"
    kPrefLastWidget = kPrefSolvable,
};

// The colour-scheme radio of a colour count, and the other way round.
int schemeWidget(int colourCount);
int schemeColourCount(int widget);

// Draws the dialog over the screen, its widgets into `buttons`, and runs
// it until OK or Cancel (also Enter, Ctrl+C and Escape). Only OK changes `live`, every field at
// once. Returns with the pointer hidden and the dialog still on the
// screen: the caller redraws its own. True when OK was chosen.
bool runPreferencesDialog(ButtonTable& buttons, Preferences& live);

}  // namespace vorendal
