#include "ui/brought_in.h"

#include <utility>

#include "files/file_rules.h"
#include "files/game_file.h"
#include "files/start_file.h"

namespace vorendal {

namespace {

FileSource source;

// A file that its reader took, to store under `name`.
struct GoodFile {
    std::string name;
    bool board = false;
    std::string bytes;
};

// The extension in upper case, from the last "."; "" without one.
std::string upperExtension(const std::string& name, size_t dot) {
    std::string e = dot == std::string::npos ? "" : name.substr(dot);
    for (char& c : e)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return e;
}

// What the reader of its kind makes of a file; nothing when it refuses it.
std::optional<GoodFile> checked(const FileBytes& f, int liveColourCount, int liveLevel) {
    const size_t dot = f.name.rfind('.');
    const std::string extension = upperExtension(f.name, dot);
    // The machine names files in UTF-8; the game spells them in its code page.
    const std::string stem = f.name.substr(0, dot);
    const std::string gameStem = gameName(stem).value_or(stem);
    if (extension == kGameExtension && parseSavedGame(f.bytes, liveColourCount, liveLevel).ok())
        return GoodFile{fileNameFor(gameStem, kGameExtension), false, f.bytes};
    if (extension == kBoardExtension && parseSavedBoard(f.bytes).ok())
        return GoodFile{fileNameFor(gameStem, kBoardExtension), true, f.bytes};
    return std::nullopt;
}

// A name as the message box has room for it, in the game's code page.
std::string shownName(const std::string& name) {
    const std::string n = gameNameOrMarks(name);
    return n.size() <= 16 ? n : n.substr(0, 13) + "...";
}

// Stored under its name, after the question when a file of that name
// is there and not known to hold the same bytes (one too big or unreadable
// to compare is asked about too); false when it is not stored.
bool store(ButtonTable& buttons, const GoodFile& f) {
    const std::string name = diskName(f.name);
    const std::optional<std::string> stored = readWholeFile(name, size_t{1} << 20);
    const bool same = stored && *stored == f.bytes;
    if (!same && fileExists(name) && !askYesOrNo(buttons, "Replace the stored " + f.name + "?")) return false;
    if (writeFileSafely(name, f.bytes)) return true;
    showMessage("Can't save.");
    return false;
}

}  // namespace

void setFileSource(FileSource s) { source = std::move(s); }

bool filesBroughtIn() { return source.waiting && source.waiting(); }

std::optional<BroughtInFile> takeBroughtIn(ButtonTable& buttons, int liveColourCount, int liveLevel,
                                           const std::function<bool()>& mayOpen) {
    if (!source.take) return std::nullopt;
    const std::vector<FileBytes> files = source.take();
    std::vector<GoodFile> good;
    std::vector<std::string> refused;
    for (const FileBytes& f : files) {
        if (auto g = checked(f, liveColourCount, liveLevel)) good.push_back(std::move(*g));
        else refused.push_back(f.name);
    }
    if (files.size() == 1 && refused.size() == 1) showMessage("Can't load file.");
    else
        for (const std::string& name : refused) {
            const std::string shown = shownName(name);
            showMessage("Can't load " + shown + (shown.ends_with("...") ? "" : "."));
        }
    if (good.empty() || (mayOpen && !mayOpen())) return std::nullopt;
    std::optional<BroughtInFile> open;
    for (const GoodFile& f : good)
        if (store(buttons, f) && !open) open = BroughtInFile{f.name, f.board};
    return open;
}

}  // namespace vorendal
