#include "core/files/working_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "core/platform/linux/working_folder.h"

namespace cuewright {

namespace {

// Takes the exclusive lock on a folder, waiting for it when `wait`; false
// when another holds it. A file system without flock on folders (some
// network ones) runs the command unlocked, as no command can lock there.
bool lock(int folder, bool wait) {
    while (::flock(folder, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR) return errno != EWOULDBLOCK;
    }
    return true;
}

}  // namespace

WorkingFolder::WorkingFolder(std::filesystem::path path, bool locked)
    : path_(std::move(path)), native_(std::make_unique<Native>()) {
    Native& n = *native_;
    n.dir.reset(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that can be passed through but not read is still worked in,
    // unlocked, as no command can lock it.
    if (!n.dir && errno == EACCES) n.dir.reset(::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!n.dir) {
        n.error = errno;
        return;
    }
    n.locked = locked;
    n.lock_also(n.dir.get());
}

WorkingFolder::~WorkingFolder() = default;

int WorkingFolder::relocks() const {
    return native_->relocks;
}

void WorkingFolder::Native::lock_also(int folder) {
    if (!locked) return;
    struct stat status {};
    if (::fstat(folder, &status) != 0) return;
    const std::pair key(status.st_dev, status.st_ino);
    auto at = std::lower_bound(held.begin(), held.end(), key,
                               [](const Held& one, const auto& other) { return one.key < other; });
    if (at != held.end() && at->key == key) return;
    // A descriptor of its own keeps the lock for as long as the command.
    Descriptor fd(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!fd) return;
    const bool last = at == held.end();
    const bool got = lock(fd.get(), last);
    at = held.insert(at, Held{key, std::move(fd)});
    if (got) return;
    // Another command holds it, and it comes before a folder held here: so
    // as never to wait while holding a folder that comes after, every lock
    // is let go and all are taken again in order.
    for (const Held& each : held) ::flock(each.fd.get(), LOCK_UN);
    for (const Held& each : held) lock(each.fd.get(), true);
    ++relocks;
}

}  // namespace cuewright
