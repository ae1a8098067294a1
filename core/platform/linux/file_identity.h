#pragma once

#include <sys/stat.h>

#include <string>

namespace cuewright {

// Which file `status` is, as entry_identity gives it: device and inode.
inline std::string identity_of(const struct stat& status) {
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

}  // namespace cuewright
