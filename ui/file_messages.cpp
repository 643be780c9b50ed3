/*
 * Writes the preferences and reports a failed write in a message box.
 */
#include "ui/file_messages.h"

#include "ui/dialogs.h"

namespace vorendal {

bool savePreferences(const Preferences& p) {
    if (writePreferences(p)) return true;
    showMessage("Can't save preference.");
    return false;
}

}  // namespace vorendal
