/*
 * Reports the code in a message box, then leaves graphics mode and exits.
 */
#include "ui/fatal_error.h"

#include <cstdlib>
#include <string>

#include "display/canvas.h"
#include "ui/dialogs.h"

namespace vorendal {

void reportFatalError(int code) {
    showMessage("Error " + std::to_string(code));
    leaveGraphicsMode();
    std::exit(1);
}

}  // namespace vorendal
