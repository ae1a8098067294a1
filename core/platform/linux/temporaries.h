#pragma once

#include <string_view>

namespace cuewright {

// Removes every stale temporary file of the folder. Errors are ignored: what
// cannot be removed now is removed by a later command.
void remove_stale_temporaries(int dir);

// The named temporaries of this process, so that a signal can remove them.
// register_temporary returns a slot, or -1 when all are taken (the name is
// then left to the next command's clean-up).
int register_temporary(int dir, std::string_view name);
void unregister_temporary(int slot);

}  // namespace cuewright
