/*
 * Drops the calling thread to Windows' idle priority.
 */
#include "platform/thread_priority.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

// GetCurrentThread's pseudo-handle needs no closing.
bool lowerThisThread() { return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE) != 0; }

}  // namespace platform
