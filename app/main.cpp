// Vorendal: jump the tiles, mix the colours, leave one.
#include <new>

#include "app/dispatcher.h"
#include "ui/fatal_error.h"

#ifdef __EMSCRIPTEN__
#include "files/dos_files.h"
#include "platform/web.h"
#endif

int main() {
#ifdef __EMSCRIPTEN__
    // In the browser the files live in its storage: read back before the
    // game starts, written back after each save.
    platform::openStorage();
    vorendal::setFileWrittenHook(platform::storeFile);
#endif
    try {
        return vorendal::runProgram();
    } catch (const std::bad_alloc&) {
        vorendal::reportFatalError(vorendal::kFailOutOfMemory);
    } catch (...) {
        vorendal::reportFatalError(vorendal::kFailInternal);
    }
}
