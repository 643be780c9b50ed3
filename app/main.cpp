// Vorendal: jump the tiles, mix the colours, leave one.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "files/file_system.h"
#include "files/game_dirs.h"
#include "files/start_file.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "ui/fatal_error.h"

#ifdef __EMSCRIPTEN__
#include "files/file_rules.h"
#include "platform/web.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VORENDAL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORENDAL_LEAK_CHECK 1
#endif
#endif
#ifdef VORENDAL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifndef VORENDAL_VERSION
// Printed by --version when the build defines no version.
#define VORENDAL_VERSION "unknown"
#endif

namespace {

const char* const kUsage = "usage: vorendal [--help | --version | FILE]";

void printHelp() {
    std::printf(
        "%s\n"
        "\n"
        "Vorendal, a colour-tile jumping puzzle. Jump a tile over its neighbour\n"
        "onto the cell beyond; the colours mix. Leave a single tile.\n"
        "\n"
        "%s"
        "\n"
        "FILE, a saved game (.TGM) or a board (.BRD) of any folder, opens after\n"
        "the title in place of the main menu; a board starts a new game on it.\n"
        "\"Save\" writes such a game back to its file; \"Save As\" saves in the\n"
        "game's folder.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n",
        kUsage, vorendal::playPlaceHelp());
}

#ifndef __EMSCRIPTEN__
// The program is over once its window is closed: every file was written
// whole when it was saved. It ends at once, without waiting for the hint's
// thread, which at its idle priority can wait seconds for a core on a
// busy machine before it sees that it is to stop.
[[noreturn]] void endNow(int status) {
    std::fflush(nullptr);
#ifdef VORENDAL_LEAK_CHECK
    __lsan_do_leak_check();  // what the ordinary end would have checked
#endif
    std::_Exit(status);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // One argument at most: an option, or the file to open ("--" before a
    // name that starts with "-"). On Windows as the system gives them, in
    // wide characters.
    const std::vector<std::string> args = vorendal::programArguments(argc, argv);
    size_t next = 1;
    std::string option, file;
    if (next < args.size() && (args[next] == "--help" || args[next] == "--version")) {
        option = args[next++];
    } else {
        const bool named = next < args.size() && args[next] == "--";
        if (named) ++next;
        if (next < args.size() && !args[next].empty() && (named || args[next][0] != '-')) file = args[next++];
    }
    if (next < args.size()) {
        platform::answerInTerminal();
        std::fprintf(stderr, "vorendal: unexpected argument '%s'; %s\n", args[next].c_str(), kUsage);
        return 2;
    }
    if (!option.empty()) {
        platform::answerInTerminal();
        if (option == "--help") printHelp();
        else std::printf("vorendal %s\n", VORENDAL_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // The path is taken before the game enters its own folder.
    const vorendal::StartFile startFile = file.empty() ? vorendal::StartFile{} : vorendal::startFileAt(file);
#ifdef __EMSCRIPTEN__
    // In the browser the files live in its storage: read back before the
    // game starts, written back after each save.
    platform::openStorage();
    vorendal::setFileWrittenHook(platform::storeFile);
#endif
    try {
        std::string error;
        if (!vorendal::enterGameDir(vorendal::chooseGameDir(vorendal::currentStartPlace()), error)) {
            platform::fatalMessage("vorendal: cannot use the game directory " + error);
            return 1;
        }
        const auto session = std::make_unique<vorendal::Session>();
        session->startFile = startFile;
        const int status = vorendal::runProgram(*session);
#ifdef __EMSCRIPTEN__
        return status;
#else
        endNow(status);
#endif
    } catch (const std::bad_alloc&) {
        vorendal::reportFatalError(vorendal::kFailOutOfMemory);
    } catch (...) {
        vorendal::reportFatalError(vorendal::kFailInternal);
    }
}
