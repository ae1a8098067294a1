#include "core/files/signals.h"

#include <windows.h>

#include <mutex>

#include "core/files/temporary_files.h"
#include "core/platform/windows/console_events.h"

namespace cuewright {

namespace {

// Held while outputs are put in place. The console handler runs on a thread
// of its own and takes it for good, so it waits for renames under way and
// none starts after.
std::mutex renaming;

// The process ends here rather than in the system's handler, whose status
// differs between Windows versions and Wine, so a script can always tell an
// interrupted command from a finished one. TerminateProcess runs nothing
// more: a thread stopped in the middle of a write cannot hold up the end.
BOOL WINAPI end_on_console_event(DWORD event) {
    renaming.lock();
    const DWORD status = clean_up_on_console_event(event);
    if (status == 0) {
        renaming.unlock();
        return FALSE;
    }
    ::TerminateProcess(::GetCurrentProcess(), status);
    return TRUE;
}

}  // namespace

DWORD clean_up_on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: remove_registered_temporaries(); return kInterruptedStatus;
        default: return 0;
    }
}

struct SignalsHeld::Saved {
    std::lock_guard<std::mutex> held{renaming};
};

void remove_temporaries_on_signals() {
    ::SetConsoleCtrlHandler(end_on_console_event, TRUE);
}

SignalsHeld::SignalsHeld() : saved_(std::make_unique<Saved>()) {}

SignalsHeld::~SignalsHeld() = default;

}  // namespace cuewright
