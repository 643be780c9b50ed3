// The page's files: those the player brings onto the page, and the
// game's directory kept in the browser's storage.
#include "platform/platform.h"
#include "platform/web.h"
#include "platform/web_host.h"

#include <emscripten.h>

#include <string>
#include <utility>
#include <vector>

// ---- The page's side (web_files.js) ----

extern "C" {
// Fills the game's directory from the storage and makes it current.
int webOpenStorage();
// One file of the game's directory whole into the storage.
int webStoreFile(const char* name);
}

using platform::web::Page;
using platform::web::page;

// ---- Called by the page ----

extern "C" {

// A file brought onto the page, for the game to take; `first` when it is
// the first of those brought in at once.
EMSCRIPTEN_KEEPALIVE void webFileIn(const char* name, const char* bytes, int length, int first) {
    Page& s = page();
    s.lastActivity = emscripten_get_now();
    std::pair<std::string, std::string> file(name, std::string(bytes, static_cast<size_t>(length)));
    if (first || s.filesIn.empty()) s.filesIn.emplace_back();
    s.filesIn.back().push_back(std::move(file));
}

}  // extern "C"

namespace platform {

bool openStorage() {
    page().storageOpen = webOpenStorage() != 0;
    return page().storageOpen;
}

bool storeFile(const std::string& name) {
    return page().storageOpen && webStoreFile(name.c_str()) != 0;
}

bool filesBroughtIn() { return !page().filesIn.empty(); }

std::vector<std::pair<std::string, std::string>> takeFilesBroughtIn() {
    Page& s = page();
    if (s.filesIn.empty()) return {};
    auto files = std::move(s.filesIn.front());
    s.filesIn.pop_front();
    return files;
}

}  // namespace platform
