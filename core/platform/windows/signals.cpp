#include "core/files/signals.h"

#include <windows.h>

#include <mutex>

#include "core/files/temporary_files.h"

namespace cuewright {

namespace {

// Held while outputs are put in place. The console handler runs on a thread
// of its own and takes it for good, so it waits for renames under way and
// none starts after.
std::mutex renaming;

BOOL WINAPI end_on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            renaming.lock();
            remove_registered_temporaries();
            break;
        default: break;
    }
    // The next handler, the system's, ends the process as the event would.
    return FALSE;
}

}  // namespace

struct SignalsHeld::Saved {
    std::lock_guard<std::mutex> held{renaming};
};

void remove_temporaries_on_signals() {
    ::SetConsoleCtrlHandler(end_on_console_event, TRUE);
}

SignalsHeld::SignalsHeld() : saved_(std::make_unique<Saved>()) {}

SignalsHeld::~SignalsHeld() = default;

}  // namespace cuewright
