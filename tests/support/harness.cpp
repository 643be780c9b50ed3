/*
 * Gives a test a fresh session, headless machine and directory, queues input for the program, and
 * reads back the frame, the files and the words said. Keys, clicks and calls are queued first and
 * take effect when runProgram plays the script on the current session, so what a queued call
 * captures must live until then. Reading the screen and installing a board act at once, and go
 * inside a queued call when they are meant for a running program. The runs share one session
 * pointer, whose object a reset destroys and replaces.
 */
#include "tests/support/harness.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "app/dispatcher.h"
#include "app/session.h"
#include "display/board_view.h"
#include "display/canvas.h"
#include "display/status_panel.h"
#include "model/clock.h"
#include "ui/screen_frames.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/glyph_match.h"
#include "ui/menus.h"

namespace vorendal::testing {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<Session> current = std::make_unique<Session>();
}

// The reference ends with the next resetSession; fetch it again after one.
Session& session() { return *current; }

// The two settings are copied out before the old session is destroyed and then put into the new
// one.
void resetSession() {
    const HintBudget budget = current->hintBudget;
    const bool solvable = current->solvableDealsByDefault;
    current.reset();  // the hint's thread stops before a new one can start
    current = std::make_unique<Session>();
    current->hintBudget = budget;
    current->solvableDealsByDefault = solvable;
    resetScreenState();
}

int runProgram() { return vorendal::runProgram(*current); }

void GameTest::SetUp() {
    headless::reset();
    resetSession();
    // The hint's search gets a small share: a script that settles waits
    // for it to decide or give up.
    HintBudget& hintBudget = session().hintBudget;
    // resetSession carries over the budget of the test before, so the defaults come back before
    // the small limits go in. The reference is taken after the reset, or it would refer to the
    // destroyed session.
    hintBudget = HintBudget{};
    hintBudget.passNodes = 2'000;
    hintBudget.totalNodes = 20'000;
    // Boards coloured as the set-up rules colour them, from the clock the
    // test sets; tests of solvable deals ask for them.
    session().solvableDealsByDefault = false;
    hintBudget.dealsAhead = false;
    home = fs::current_path();
    // A directory of its own under the system's temporary folder.
    std::random_device seed;
    std::mt19937_64 pick(seed());
    std::error_code ec;
    // create_directory returns false when the directory already exists, so a name in use leads to
    // another random one, up to 100 times.
    for (int tries = 0; dir.empty() && tries < 100; ++tries) {
        const fs::path p = fs::temp_directory_path() / ("vorendal-test-" + std::to_string(pick() % 1000000000));
        if (fs::create_directory(p, ec)) dir = p;
    }
    ASSERT_FALSE(dir.empty()) << ec.message();
    fs::current_path(dir);
}

void GameTest::TearDown() {
    // SetUp stores home before it makes the directory, so this works even if making it failed. The
    // directory is left before it is removed, and the error_code overload keeps a failed removal
    // from throwing.
    fs::current_path(home);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// copy_file without options throws when the target exists, so this works once per directory;
// PlayTest::SetUp has already called it.
void GameTest::providePictures() { fs::copy_file(VORENDAL_PIC_FILE, dir / "VORENDAL.PIC"); }

// Loads the pictures straight from VORENDAL_PIC_FILE, so the test's directory needs no copy. A
// failed ASSERT returns from this function, not from its caller.
void enterTestGraphics() {
    ASSERT_TRUE(enterGraphicsMode());
    setPalette(kGamePalette);
    ASSERT_TRUE(loadTilePictures(VORENDAL_PIC_FILE));
    readMenus(session().menus, MenuSetId::Game);
}

int pixel(int x, int y) { return platform::frame().pixels[y][x]; }

std::vector<uint8_t> screen() {
    const auto& f = platform::frame();
    // sizeof counts bytes, which is the number of pixels as long as a pixel takes one byte.
    return std::vector<uint8_t>(&f.pixels[0][0], &f.pixels[0][0] + sizeof f.pixels);
}

std::set<std::string> filesHere() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator("."))
        out.insert(e.path().filename().string());
    return out;
}

std::string bytesOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<none>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

unsigned modeOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    return st.st_mode & 07777;
}

std::string textAt(int row, int col, int length) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        // Rows and columns count from 1: row 24, column 68 starts at x = 67 * 8 = 536, y = 23 * 16
        // = 368.
        const int x0 = (col + k - 1) * 8, y0 = (row - 1) * 16;
        int best = glyphAt(x0, y0, 0, 255, [](int x, int y) { return pixel(x, y) != 0; });
        if (best < 0) best = '?';
        // A blank cell reads as a space rather than the first blank glyph.
        if (best == 0 || best == 255) best = ' ';
        out += static_cast<char>(best);
    }
    return out;
}

int textColourAt(int row, int col) {
    const int x0 = (col - 1) * 8, y0 = (row - 1) * 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (pixel(x0 + x, y0 + y) != 0) return pixel(x0 + x, y0 + y);
    return -1;
}

std::vector<std::string> saidSince(size_t mark) {
    std::vector<std::string> out;
    // `mark` counts entries before the filter below, so it must come from the full list, not from
    // an earlier result of this function.
    const std::vector<std::string> all = headless::saidAll();
    for (size_t k = mark; k < all.size(); ++k)
        if (all[k].rfind("Tile ", 0) != 0) out.push_back(all[k]);
    return out;
}

void expectSays(const std::string& keys, const std::string& words) {
    // The queued calls run after this function has returned, so they share the mark on the heap;
    // it is filled in when the script gets here.
    auto mark = std::make_shared<size_t>(0);
    headless::call([mark] { *mark = headless::saidAll().size(); });
    // For the characters 0, 'K', '\r' the first key takes two characters and k skips to the '\r'.
    // Such a string must be built with its length, as a plain literal would end at the 0.
    for (size_t k = 0; k < keys.size(); ++k) {
        // Character 0 and the next: an extended key.
        if (keys[k] == '\0' && k + 1 < keys.size()) headless::key(keys.substr(k++, 2));
        else headless::key(keys.substr(k, 1));
    }
    headless::call([mark, keys, words] {
        const std::vector<std::string> said = saidSince(*mark);
        ASSERT_FALSE(said.empty()) << "nothing said after '" << keys << "'";
        EXPECT_EQ(said.back(), words) << "after '" << keys << "'";
    });
}

void installBoard(int hexGrid, const std::vector<std::string>& rows, int colourLimit) {
    Game fresh = drawnBoard(rows, hexGrid, colourLimit);
    GameState& s = fresh.state;
    Game& game = session().game;
    const GameState old = game.state;
    // A limit of 7 gives 7 colours, any other limit 6. The state is completed in `fresh` before it
    // replaces the whole game, history included.
    s.setup.gameColourCount = colourLimit == 7 ? 7 : 6;
    s.setup.gameLevel = old.setup.gameLevel;
    resetPossibleCount(fresh);
    game = fresh;
    resetMarks(session().view);
    startClock(game.state.clock, now());
    drawGameScreen(session().menus, game, session().view);
}

Point cellCentre(int hexGrid, Cell c) {
    const Pixel p = cellToPixel(hexGrid, c);
    // Cell (5, 3) of the hexagonal grid starts at (182, 161), which gives (198, 177), well inside
    // its click area.
    return {p.x + 16, p.y + 16};
}

void PlayTest::SetUp() {
    GameTest::SetUp();
    providePictures();
}

// The directory and its files stay, so a second run can load what the first one saved.
void PlayTest::restart() {
    headless::reset();
    resetSession();
}

void PlayTest::play(int hex, std::vector<std::string> rows, int limit) {
    continuePastTitle();
    // Captured by value, because the rows are gone by the time the script runs this.
    headless::call([=] { installBoard(hex, rows, limit); });
}

void continuePastTitle() {
    headless::key(" ");
    headless::click(50, 30);  // board 1 on the main menu
}

void runStepInGame(const std::function<void()>& before, const std::function<void()>& step,
                   const std::function<void()>& input) {
    headless::reset();
    resetSession();
    continuePastTitle();
    headless::settle();
    // `before` and `input` run right here and queue their steps around `step`, which waits until
    // the program reaches it.
    before();
    headless::call(step);
    input();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(headless::scriptDone());
}

void runScript(int status) {
    bool reached = false;
    // Has to be the last step queued. Capturing by reference works because runProgram plays it
    // before this function returns.
    headless::call([&] { reached = true; });
    const int got = runProgram();
    EXPECT_TRUE(reached) << "the program ended before its script did ("
                         << headless::stepsLeft() << " steps left)";
    EXPECT_EQ(got, status) << "exit status";
}

void runToExit(int status) {
    // This step is meant to be left over: one step left means the program ended at the last input,
    // more that it ended too early, none that it ran on.
    headless::call([] { ADD_FAILURE() << "still running after the input that ends it"; });
    const int got = runProgram();
    EXPECT_EQ(headless::stepsLeft(), 1) << "the program did not end at the script's last input";
    EXPECT_EQ(got, status) << "exit status";
}

void expectSameGame(const Game& got, const Game& want, const std::string& where) {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c)
            if (c != kHeaderCol) {
                EXPECT_EQ(got.board.at(c, r), want.board.at(c, r)) << where << " at " << c << "," << r;
            }
    const GameState &a = got.state, &b = want.state;
    EXPECT_EQ(a.setup.boardKind, b.setup.boardKind) << where;
    EXPECT_EQ(a.setup.boardNumber, b.setup.boardNumber) << where;
    EXPECT_EQ(a.position.hexGrid, b.position.hexGrid) << where;
    EXPECT_EQ(a.setup.gameColourCount, b.setup.gameColourCount) << where;
    EXPECT_EQ(a.setup.gameLevel, b.setup.gameLevel) << where;
    EXPECT_EQ(a.setup.primaryCount, b.setup.primaryCount) << where;
    EXPECT_EQ(a.position.colourLimit, b.position.colourLimit) << where;
    EXPECT_EQ(a.position.tileCount, b.position.tileCount) << where;
    EXPECT_EQ(a.progress.moveCount, b.progress.moveCount) << where;
    EXPECT_EQ(a.file.customBoardName, b.file.customBoardName) << where;
    const MoveHistory &h = got.history, &k = want.history;
    // The counts must agree before the loops below use them to index both histories.
    ASSERT_EQ(h.historyCount, k.historyCount) << where;
    ASSERT_EQ(h.redoCount, k.redoCount) << where;
    // The bound is inclusive: a count of 2 compares entries 0, 1 and 2.
    for (int i = 0; i <= h.historyCount; ++i) EXPECT_EQ(h.moves[i], k.moves[i]) << where << " move " << i;
    for (int i = 0; i <= h.redoCount; ++i) EXPECT_EQ(h.redos[i], k.redos[i]) << where << " redo " << i;
}

}  // namespace vorendal::testing
