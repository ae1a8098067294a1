#pragma once

#include <sys/stat.h>

#include "core/files/file_kind.h"

namespace cuewright {

// The kind of a file that is not a regular one, from its mode.
inline FileKind file_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return FileKind::NamedPipe;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISLNK(mode)) return FileKind::ChangedLink;
    return FileKind::Other;
}

}  // namespace cuewright
