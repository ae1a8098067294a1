#pragma once

#include <filesystem>

namespace cuewright {

// The temporaries of this process, so that a console event can remove them.
// register_temporary returns a slot, or -1 when all are taken (the file is
// then left to the next command's clean-up).
int register_temporary(const std::filesystem::path& path);
void unregister_temporary(int slot);

}  // namespace cuewright
