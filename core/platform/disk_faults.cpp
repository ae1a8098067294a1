#include "core/platform/disk_faults.h"

namespace cuewright {

DiskFault& disk_fault() {
    static DiskFault fault;
    return fault;
}

}  // namespace cuewright
