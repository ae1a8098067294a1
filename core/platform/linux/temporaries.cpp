/*
 * Removes leftover temporary files in two ways. A folder sweep unlinks matching names whose files
 * it can lock, and a fixed table of 16 slots lets a signal handler unlink the names this process
 * has registered. The table holds a folder's descriptor number without duplicating it, so that
 * descriptor has to stay open until the slot is unregistered.
 */
#include "core/platform/linux/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/files/temporary_files.h"
#include "core/platform/linux/descriptor.h"
#include "core/platform/linux/working_folder.h"

namespace cuewright {

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct Slot {
    std::atomic<int> dir{-1};
    char name[256] = {};
};
std::array<Slot, 16> registered;

}  // namespace

void remove_stale_temporaries(const WorkingFolder& folder) {
    const Descriptor& folder_fd = folder.native().dir;
    if (!folder_fd) return;
    const int dir = folder_fd.get();
    // Opening "." again gives a readable descriptor with its own read position, even when the
    // folder itself was opened with O_PATH.
    Descriptor listing(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return;
    DIR* entries = ::fdopendir(listing.get());
    if (!entries) return;
    listing.release();  // closedir closes it
    while (const dirent* entry = ::readdir(entries)) {
        if (!is_temporary_name(entry->d_name)) continue;
        // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps a named pipe from
        // stalling the sweep.
        const Descriptor fd(::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd) continue;
        struct stat held {
        }, named{};
        // A writer holds its lock for as long as the name exists; the check
        // after locking makes sure the name still is the file locked.
        if (::fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(held, named))
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

int register_temporary(int dir, std::string_view name) {
    // The terminating NUL needs a byte, so 255 bytes fit and 256 give -1.
    if (name.size() >= sizeof(Slot::name)) return -1;
    for (std::size_t i = 0; i < registered.size(); ++i) {
        Slot& slot = registered[i];
        if (slot.dir.load() != -1) continue;
        std::memcpy(slot.name, name.data(), name.size());
        slot.name[name.size()] = '\0';
        // Stored last: a dir other than -1 is what shows the slot to
        // remove_registered_temporaries, which must not find a half-copied name.
        slot.dir.store(dir);
        return int(i);
    }
    return -1;
}

void unregister_temporary(int slot) {
    if (slot >= 0) registered[std::size_t(slot)].dir.store(-1);
}

void remove_registered_temporaries() {
    for (Slot& slot : registered) {
        const int dir = slot.dir.load();
        if (dir >= 0) ::unlinkat(dir, slot.name, 0);
    }
}

}  // namespace cuewright
