/*
 * Keeps two tables of system calls, each built on first use: a constant one that forwards to the
 * operating system, and a changeable copy of it for callers to go through.
 */
#include "core/platform/posix/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace cuewright {

const SystemCalls& real_system_calls() {
    static const SystemCalls calls{
        [](int dir, const char* name, int flags, mode_t mode) { return ::openat(dir, name, flags, mode); },
        [](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fd) { return ::close(fd); },
        [](int from_dir, const char* from, int to_dir, const char* to, int flags) {
            return ::linkat(from_dir, from, to_dir, to, flags);
        },
        [](int from_dir, const char* from, int to_dir, const char* to) {
            return ::renameat(from_dir, from, to_dir, to);
        },
    };
    return calls;
}

SystemCalls& system_calls() {
    // A copy, so replacing a member here leaves real_system_calls as it was, ready to restore
    // from.
    static SystemCalls calls = real_system_calls();
    return calls;
}

}  // namespace cuewright
