// Keeps one thread of the game stopped, as a machine too busy to give it
// a core would:
//   e2e_hold TID SECONDS
// Prints "held" once the thread stands still; lets it go when SECONDS have
// passed (ending, which detaches it). Exit status 0 when the thread ended
// while held (its process ended), 2 when it could not be held.
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_hold TID SECONDS\n");
        return 2;
    }
    const pid_t tid = static_cast<pid_t>(std::atol(argv[1]));
    const unsigned seconds = static_cast<unsigned>(std::atol(argv[2]));
    if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0 || ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "e2e_hold: cannot stop thread %d: %s\n", static_cast<int>(tid), std::strerror(errno));
        return 2;
    }
    alarm(seconds);
    bool held = false;
    for (;;) {
        int status = 0;
        if (waitpid(tid, &status, __WALL) < 0) {
            std::fprintf(stderr, "e2e_hold: waiting for thread %d: %s\n", static_cast<int>(tid), std::strerror(errno));
            return 2;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) return held ? 0 : 2;
        if (!WIFSTOPPED(status)) continue;
        if (status >> 16 == PTRACE_EVENT_STOP) {
            if (!held) {
                held = true;
                std::printf("held\n");
                std::fflush(stdout);
            }
            continue;  // it stays stopped
        }
        // A signal on its way to the thread before the stop: delivered,
        // and the thread stopped again.
        ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
        ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
    }
}
