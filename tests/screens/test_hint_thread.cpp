// The hint's thread: it thinks while the player does on a core nobody
// else wants, and goes with its game.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <sched.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/hint_thread.h"
#include "platform/headless.h"
#include "tests/screens/hint_play.h"

namespace vorendal {
namespace {

namespace fs = std::filesystem;
using testing::Hint;
using testing::rowsOf;
using testing::settleThinking;

// Threads of this process in the idle scheduling class (at the idle
// priority on Windows).
int threadsInIdleClass() {
    int count = 0;
#ifdef _WIN32
    const HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (all == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    for (bool more = Thread32First(all, &t); more; more = Thread32Next(all, &t)) {
        if (t.th32OwnerProcessID != GetCurrentProcessId()) continue;
        const HANDLE h = OpenThread(THREAD_QUERY_INFORMATION, FALSE, t.th32ThreadID);
        if (!h) continue;
        count += GetThreadPriority(h) == THREAD_PRIORITY_IDLE;
        CloseHandle(h);
    }
    CloseHandle(all);
#else
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        const int policy = sched_getscheduler(std::stoi(task.path().filename().string()));
        count += policy == SCHED_IDLE;
    }
#endif
    return count;
}

// The thread that thinks while the player does runs in the idle class.
TEST_F(Hint, ThinkingTakesOnlyACoreNobodyElseWants) {
    const Game hard = testing::newGame(15, 6, 5, 2000.0);
    session().hintBudget.thinkNodes = 1000;
    board(rowsOf(hard), hard.state.position.hexGrid);
    settleThinking();  // the thread has thought, so it has taken its class
    int idle = -1;
    headless::call([&] { idle = threadsInIdleClass(); });
    testing::runScript();
    EXPECT_EQ(idle, 1);
    resetSession();
    EXPECT_EQ(threadsInIdleClass(), 0) << "the thread outlived its game";
}

// A new game takes the thread off the last one, though it was thinking
// about it: it rests (no deals ahead wanted) and takes nothing of the last
// game up again, neither its position nor anything for the record.
TEST(HintThread, ANewGameTakesItOffTheLastGame) {
    const Game last = testing::newGame(15, 6, 5, 2000.0);
    HintSearch h;
    HintBudget b;
    b.onThread = true;
    b.dealToo = false;
    b.thinkNodes = 200'000;
    ASSERT_FALSE(hintSearchPass(h, b, last));  // the thread told of the last game
    forgetTheGame(h, b);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (hintThinking(h, b, last) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(hintThinking(h, b, last)) << "still thinking after a minute";
    EXPECT_FALSE(h.started) << "the last game's position taken up again";
    EXPECT_TRUE(h.record.positions.empty());
}

}  // namespace
}  // namespace vorendal
