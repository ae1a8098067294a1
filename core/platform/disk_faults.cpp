/*
 * Holds one fault hook for the whole process and calls it under a mutex.
 */
#include "core/platform/disk_faults.h"

#include <mutex>

namespace cuewright {

DiskFault& disk_fault() {
    static DiskFault fault;
    return fault;
}

int injected_fault(DiskStep step, std::intptr_t file) {
    const DiskFault& fault = disk_fault();
    // Tested before locking, so the hook must not be changed while other threads take steps.
    if (!fault) return 0;
    static std::mutex one_step;
    const std::lock_guard held(one_step);
    return fault(step, file);
}

}  // namespace cuewright
