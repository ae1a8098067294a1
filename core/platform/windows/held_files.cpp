/*
 * Repeats a failing disk step while its Windows error, or a second look at the file, shows that
 * another program's handle is in the way.
 */
#include "core/platform/windows/held_files.h"

#include <algorithm>
#include <cerrno>

#include "core/platform/windows/native.h"

namespace cuewright {

namespace {

constexpr DWORD kWaitMs = 2000;
constexpr DWORD kFirstPauseMs = 10;
constexpr DWORD kLongestPauseMs = 250;

bool is_sharing_error(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

}  // namespace

bool held_by_another_program(const std::filesystem::path& path) {
    const HANDLE probe = ::CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return is_sharing_error(::GetLastError());
}

int retry_while_held(const std::filesystem::path& path, const std::function<bool()>& step) {
    DWORD waited = 0;
    DWORD pause = kFirstPauseMs;
    // The pauses run 10, 20, 40, 80, 160 and then 250 ms each, so the sleeps add up to 2060 ms
    // after twelve of them and a step runs at most thirteen times.
    for (;;) {
        if (step()) return 0;
        // Saved at once, since the probe below makes a system call that can overwrite the last
        // error.
        const DWORD error = ::GetLastError();
        const bool held =
            is_sharing_error(error) || (error == ERROR_ACCESS_DENIED && held_by_another_program(path));
        if (!held) return errno_of(error);
        if (waited >= kWaitMs) return ETXTBSY;
        ::Sleep(pause);
        waited += pause;
        pause = std::min(pause * 2, kLongestPauseMs);
    }
}

}  // namespace cuewright
