#pragma once

#include <cstdint>
#include <functional>

namespace cuewright {

// The steps by which an output reaches the disk, each one system call, on
// either platform; a platform without a step never takes it (Windows has no
// unnamed files, so no close before naming, no naming, no lock to take, no
// mode to set and no folder to flush).
enum class DiskStep {
    CreateUnnamed,  // the temporary file, without a name while it is written
    CreateNamed,    // the temporary file under its temporary name
    Lock,           // the writer's shared lock on its temporary (Linux)
    Write,
    FlushFile,
    Close,
    Name,     // an unnamed temporary given its temporary name
    SetMode,  // the old target's mode given to the new file
    KeepOld,  // the old target kept aside as a second link, for a pair
    Replace,  // the temporary put over its target
    FlushFolder,
};

// The one place tests inject faults into the outputs of both platforms.
// When set, it is called before each step with the descriptor or handle the
// step works on (-1 when none) and returns 0 to let the step run, or the
// error number (errno's kind, as messages are worded from) it fails with.
using DiskFault = std::function<int(DiskStep step, std::intptr_t file)>;
DiskFault& disk_fault();

// The error a test made `step` fail with, 0 when none. Outputs write their
// blocks on threads of their own, so the hook is called for one step at a
// time.
int injected_fault(DiskStep step, std::intptr_t file = -1);

}  // namespace cuewright
