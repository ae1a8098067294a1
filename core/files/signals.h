#pragma once

#include <memory>

namespace cuewright {

// For both programs. On Linux SIGINT, SIGTERM and SIGHUP remove this
// process's temporary files, then end the program as the signal would have
// (a signal ignored at start stays ignored); SIGXFSZ is ignored, so a write
// beyond the file size limit fails with "file too large" instead of killing
// the program without a word. On Windows Ctrl+C, Ctrl+Break, closing the
// console, logging off and shutting down do the same through a console
// control handler.
void remove_temporaries_on_signals();

// Holds off those signals while it lives, so that the renames that put
// outputs in place run to their end together.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace cuewright
