#include "app/session.h"

#include "display/canvas.h"
#include "platform/platform.h"
#include "ui/input.h"

namespace vorendal {

float now() { return static_cast<float>(platform::timeOfDay()); }

void resetScreenState() {
    canvas = Canvas{};
    takeCloseRequest();  // a close of an earlier run is not this one's
}

}  // namespace vorendal
