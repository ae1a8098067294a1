#include "core/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "core/platform/linux/descriptor.h"

namespace cuewright {

struct FolderLock::Native {
    Descriptor folder;
};

FolderLock::FolderLock(const std::filesystem::path& folder) : native_(std::make_unique<Native>()) {
    Descriptor& fd = native_->folder;
    fd.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return;
    // A file system without flock on folders (some network ones) runs the
    // command unlocked, as before.
    while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() = default;

}  // namespace cuewright
