/*
 * Turns a game under way into text and back, and picks which of several kept games to offer. The
 * text is a mark line, a line of milliseconds, changed flag and file name, then the saved game's
 * text; readKept checks these in that order and gives a KeptGame, which takeBackKept puts into the
 * live game. Nothing here holds state between calls.
 */
#include "app/kept_game.h"

#include <charconv>

#include "model/clock.h"

namespace vorendal {

namespace {

constexpr std::string_view kKeptMark = "Vorendal kept game 1";

// The number at the start of `s`, and the rest after one space.
template <typename T>
bool takeNumber(std::string_view& s, T& value) {
    const char* last = s.data() + s.size();
    const auto r = std::from_chars(s.data(), last, value);
    // A number that ends the text is refused too, as the space must follow it; on failure `s`
    // stays where it was.
    if (r.ec != std::errc() || r.ptr == last || *r.ptr != ' ') return false;
    s.remove_prefix(static_cast<size_t>(r.ptr - s.data()) + 1);
    return true;
}

}  // namespace

bool worthKeeping(const GameProgress& p) { return !p.gameOver && p.moveCount > 0; }

std::string keptText(const Game& game, float t) {
    const GameState& s = game.state;
    if (!worthKeeping(s.progress)) return std::string();
    std::string text(kKeptMark);
    // With 12.5 seconds played, a changed game and the name A.TGM, the line is "12500 1 A.TGM".
    // The name goes last because it is read as the rest of the line, so it may hold spaces or be
    // empty.
    text += '\n' + std::to_string(static_cast<long>(playingTimeAt(s, t) * 1000)) + ' ' +
            std::to_string(s.file.gameChanged ? 1 : 0) + ' ' + s.file.currentFileName + '\n';
    return text + savedGameText(game);
}

std::optional<KeptGame> readKept(std::string_view text, const Preferences& preferences) {
    // The newline must come right after the mark, so a mark ending in "12" does not pass for "1".
    if (text.substr(0, kKeptMark.size()) != kKeptMark || text.size() <= kKeptMark.size() ||
        text[kKeptMark.size()] != '\n')
        return std::nullopt;
    text.remove_prefix(kKeptMark.size() + 1);
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    KeptGame k;
    if (!takeNumber(line, k.milliseconds) || k.milliseconds < 0 || !takeNumber(line, k.changed))
        return std::nullopt;
    k.fileName.assign(line);
    const SavedGameResult saved = parseSavedGame(text.substr(end + 1), preferences.colourCount, preferences.level);
    if (!saved.ok()) return std::nullopt;
    k.game = saved.game;
    return k;
}

void takeBackKept(Game& game, const KeptGame& kept, float t) {
    // The saved game goes in first; the clock and changed flag set below must have the last word.
    applySavedGame(game, kept.game, kept.fileName, t);
    GameState& s = game.state;
    restoreClock(s.clock, t, static_cast<float>(kept.milliseconds / 1000.0));  // to the millisecond
    s.file.gameChanged = kept.changed == 1;
    s.setup.scoreSlot = scoreSlotFor(s.setup.gameColourCount, s.setup.gameLevel);
}

std::vector<KeptEntry> readKeptList(std::string_view text) {
    std::vector<KeptEntry> entries;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The line is cut off before it is checked, so each `continue` below still moves on and
        // the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The id has no space; an older page's kept game has an empty one.
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        KeptEntry e;
        e.id.assign(line.substr(0, space));
        line.remove_prefix(space + 1);
        int held = 0;
        if (!takeNumber(line, e.keptAt) || e.keptAt < 0) continue;
        const auto r = std::from_chars(line.data(), line.data() + line.size(), held);
        // The flag must end its line: "a 5 1" is taken, "a 5 1 " and "a 5 2" are left out.
        if (r.ec != std::errc() || r.ptr != line.data() + line.size() || (held != 0 && held != 1)) continue;
        e.held = held == 1;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<KeptEntry> keptToOffer(const std::vector<KeptEntry>& entries) {
    const KeptEntry* best = nullptr;
    // Of equal times the first listed wins, as only a later one replaces it.
    for (const KeptEntry& e : entries)
        if (!e.held && (!best || e.keptAt > best->keptAt)) best = &e;
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace vorendal
