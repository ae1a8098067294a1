#pragma once

#include <windows.h>

namespace cuewright {

// The status a program ended by a console event exits with, as cmd shows
// 3221225786 for a program Ctrl+C stopped.
constexpr DWORD kInterruptedStatus = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// The console handler's work, apart from holding off the renames: for
// Ctrl+C, Ctrl+Break, a closed console, logoff and shutdown it removes the
// temporary files being written and returns the status to end with; any
// other event is left to the next handler (0).
DWORD clean_up_on_console_event(DWORD event);

}  // namespace cuewright
