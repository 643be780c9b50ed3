// The page's sound: the beep, through Web Audio.
#include "platform/platform.h"
#include "platform/web_host.h"

// ---- The page's side (web_audio.js) ----

extern "C" {
void webBeep();
}

namespace platform {

void beep() {
    if (web::page().open) webBeep();
}

}  // namespace platform
