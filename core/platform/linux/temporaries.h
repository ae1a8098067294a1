#pragma once

#include <string_view>

namespace cuewright {

// The named temporaries of this process, so that a signal can remove them.
// register_temporary returns a slot, or -1 when all are taken (the name is
// then left to the next command's clean-up).
int register_temporary(int dir, std::string_view name);
void unregister_temporary(int slot);

}  // namespace cuewright
