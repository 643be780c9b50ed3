// The scheduling priority of a thread of the game's own, for work that
// should only ever take a core nobody else wants.
#pragma once

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

// Puts the calling thread, and it alone, at the lowest priority the
// system gives without privileges: the idle class where there is one,
// else the highest nice value. True when the idle class was taken.
#ifdef _WIN32
bool lowerThisThread();  // thread_priority_windows.cpp: the idle priority
#else
inline bool lowerThisThread() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The nice value first: it stays should the idle class be refused.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    sched_param p{};
    p.sched_priority = 0;
    return pthread_setschedparam(pthread_self(), SCHED_IDLE, &p) == 0;
#else
    return false;
#endif
}
#endif

}  // namespace platform
