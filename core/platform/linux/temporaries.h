#pragma once

#include <string_view>

#include "core/platform/linux/descriptor.h"

namespace cuewright {

// Opens the file `name` in the folder `dir` and takes the writer's lock on
// it; empty when the name is gone or is no longer that file (a cleaner
// removed it before the lock was taken), errno telling why.
Descriptor hold_temporary(int dir, const char* name);

// Removes every stale temporary file of the folder. Errors are ignored: what
// cannot be removed now is removed by a later command.
void remove_stale_temporaries(int dir);

// The named temporaries of this process, so that a signal can remove them.
// register_temporary returns a slot, or -1 when all are taken (the name is
// then left to the next command's clean-up).
int register_temporary(int dir, std::string_view name);
void unregister_temporary(int slot);

}  // namespace cuewright
