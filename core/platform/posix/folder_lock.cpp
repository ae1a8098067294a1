#include "core/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/posix/temporaries.h"

namespace cuewright {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : handle_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (handle_ < 0) return;
    const int fd = int(handle_);
    // A file system without flock on folders (some network ones) runs the
    // command unlocked, as before.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    remove_stale_temporaries(fd);
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) ::close(int(handle_));
}

}  // namespace cuewright
