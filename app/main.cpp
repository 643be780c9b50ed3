// Vorendal: jump the tiles, mix the colours, leave one.
#include <new>

#include "app/dispatcher.h"
#include "ui/fatal_error.h"

int main() {
    try {
        return vorendal::runProgram();
    } catch (const std::bad_alloc&) {
        vorendal::reportFatalError(vorendal::kFailOutOfMemory);
    } catch (...) {
        vorendal::reportFatalError(vorendal::kFailInternal);
    }
}
