// The kept games: each page keeps its own game in progress in the
// browser's storage, and holds the one it offers back, so that no other
// page offers it meanwhile.
#include "platform/web.h"
#include "platform/web_host.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>

// ---- The page's side (web_kept.js) ----

extern "C" {
// The kept games: this page's own record, bytes text to length (none:
// dropped); the list of the records and the text of one, each for
// webKeptAnswer, their lengths returned; one held by this page (0 when
// another holds it), and one dropped.
void webKeptStore(const void* text, int length);
int webKeptList();
int webKeptRead(const char* id);
void webKeptAnswer(void* to, int size);
int webKeptHold(const char* id);
void webKeptDrop(const char* id);
}

// ---- Called by the page ----

extern "C" {

// The page is being hidden or left.
EMSCRIPTEN_KEEPALIVE void webKeepGame() { platform::keepGameNow(); }

}  // extern "C"

namespace platform {

using web::Page;
using web::page;

void setGameKeeper(GameKeeper keeper) { page().keeper = std::move(keeper); }

void keepGameNow() {
    Page& s = page();
    if (!s.keeper) return;
    const std::optional<std::string> text = s.keeper();
    if (!text) return;
    if (text->empty()) webKeptStore(nullptr, 0);
    else webKeptStore(text->data(), static_cast<int>(text->size()));
}

namespace {

// What the page's last call read, of length n.
std::string keptAnswer(int n) {
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (!text.empty()) webKeptAnswer(text.data(), n);
    return text;
}

}  // namespace

std::string listKeptGames() { return keptAnswer(webKeptList()); }

bool holdKeptGame(const std::string& id) { return webKeptHold(id.c_str()) != 0; }

std::string readKeptGame(const std::string& id) { return keptAnswer(webKeptRead(id.c_str())); }

void dropKeptGame(const std::string& id) { webKeptDrop(id.c_str()); }

}  // namespace platform
