#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace cuewright {

// The system calls through which outputs reach the disk. They hold the real
// calls; tests swap one for a failing version to inject a full disk or a
// failed rename, and put the real one back afterwards.
struct SystemCalls {
    std::function<int(int dir, const char* name, int flags, mode_t mode)> openat;
    std::function<ssize_t(int fd, const void* bytes, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd)> close;
    std::function<int(int from_dir, const char* from, int to_dir, const char* to, int flags)> linkat;
    std::function<int(int from_dir, const char* from, int to_dir, const char* to)> renameat;
};

// The calls in use; starts as the real ones.
SystemCalls& system_calls();

// The real calls, for a test that fails only some uses of one.
const SystemCalls& real_system_calls();

}  // namespace cuewright
