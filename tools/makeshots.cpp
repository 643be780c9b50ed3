// Takes the screenshots of the game's metainfo: the real program on the
// headless platform, played by a script: the title, a game under way with
// a tile chosen, and the editor on that game's board.
// Usage: makeshots OUTDIR GAMEDIR   writes OUTDIR/title.png, game.png, editor.png
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/board_moves.h"
#include "app/session.h"
#include "display/board_view.h"
#include "files/game_dirs.h"
#include "model/rules.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tools/png_file.h"

namespace {

bool failed = false;
std::string outDir;

// The frame as the screen shows it, in RGBA.
void shoot(const char* name) {
    const auto& f = platform::frame();
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* c = f.palette[f.pixels[y][x]];
            for (int k = 0; k < 3; ++k) rgba.push_back(static_cast<uint8_t>(platform::screenLevel(c[k])));
            rgba.push_back(255);
        }
    const std::string file = outDir + "/" + name + ".png";
    if (!pngfile::writePng(file, pngfile::encodePng(640, 480, rgba))) {
        std::fprintf(stderr, "makeshots: cannot write %s\n", file.c_str());
        failed = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeshots OUTDIR GAMEDIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    outDir = fs::absolute(argv[1], ec).string();
    const std::string gameDir = fs::absolute(argv[2], ec).string();
    // A folder of its own, so that no player's preferences or scores show.
    const fs::path work = fs::path(outDir) / "play";
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    fs::current_path(work, ec);
    if (ec) {
        std::fprintf(stderr, "makeshots: cannot play in %s\n", work.string().c_str());
        return 1;
    }
    vorendal::setDataPath({gameDir});
    headless::reset();
    const auto session = std::make_unique<vorendal::Session>();
    vorendal::Session& s = *session;
    bool ended = false;

    headless::call([] { shoot("title"); });
    headless::key(" ");
    headless::click(150, 110);  // board 7 on the main menu
    headless::settle();
    headless::call([&s] {
        // A few jumps, then the next tile that can jump chosen, its dots shown.
        for (int i = 0; i < 12; ++i) {
            const auto j = vorendal::firstLegalJump(s.game);
            if (!j) break;
            vorendal::performMove(s.game, j->from, j->to);
        }
        if (const auto j = vorendal::firstLegalJump(s.game)) {
            const vorendal::Pixel p = vorendal::cellToPixel(s.game.state.position.hexGrid, j->from);
            vorendal::boardClick(s.game, s.view, p.x + 16, p.y + 16);
        }
    });
    headless::settle();
    headless::call([] { shoot("game"); });
    headless::key("e");
    headless::settle();
    headless::call([&ended] {
        shoot("editor");
        ended = true;
    });
    headless::stopWhenIdle();
    vorendal::runProgram(s);
    fs::current_path(outDir, ec);
    fs::remove_all(work, ec);
    if (!ended) {
        std::fprintf(stderr, "makeshots: the game ended before the editor\n");
        return 1;
    }
    return failed ? 1 : 0;
}
