#include "core/files/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "core/files/file_error.h"
#include "core/files/file_kind.h"
#include "core/files/temporary_files.h"
#include "core/platform/disk_faults.h"
#include "core/platform/linux/descriptor.h"
#include "core/platform/linux/file_kinds.h"
#include "core/platform/linux/temporaries.h"

namespace cuewright {

namespace {

constexpr int kMaxLinks = 40;  // as the system allows before it reports a loop

// Follows the links from `path` to the file really written, which need not
// exist. `error` is set when the links cannot be followed.
std::filesystem::path follow_links(std::filesystem::path path, int& error) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) error = errno;
            return path;
        }
        if (!S_ISLNK(status.st_mode)) return path;
        std::error_code failed;
        const auto target = std::filesystem::read_symlink(path, failed);
        if (failed) {
            error = failed.value();
            return path;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = ELOOP;
    return path;
}

// The folder an open folder really is, for messages.
std::filesystem::path real_path(int dir, const std::filesystem::path& fallback) {
    char link[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(dir);
    const ssize_t size = ::readlink(proc.c_str(), link, sizeof link);
    if (size <= 0 || size == ssize_t(sizeof link)) return fallback.lexically_normal();
    return std::filesystem::path(std::string(link, std::size_t(size)));
}

// An unnamed file can be given a name only through /proc.
bool can_name_unnamed_files() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

std::string fd_path(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Runs the system call of one step unless a test made the step fail; then
// it returns -1 with errno set, as the call would.
template <typename Call>
auto take(DiskStep step, int fd, Call call) -> decltype(call()) {
    if (const int error = injected_fault(step, fd)) {
        errno = error;
        return -1;
    }
    return call();
}

// Puts `from` over `to` in the folder `dir`.
int rename_over(int dir, const std::string& from, const std::string& to) {
    return take(DiskStep::Replace, -1, [&] { return ::renameat(dir, from.c_str(), dir, to.c_str()); });
}

}  // namespace

struct OutputFile::Native {
    Descriptor dir;
    Descriptor fd;          // open for writing until the file is finished
    Descriptor hold;        // keeps the writer's lock, and an unnamed file, after that
    std::string temporary;  // the temporary file's name, once it has one
    int slot = -1;          // its entry among the names a signal removes
    std::string kept;       // the old target kept aside, while it is
    int kept_slot = -1;
    Descriptor kept_hold;

    void forget_temporary() {
        unregister_temporary(slot);
        slot = -1;
        temporary.clear();
    }
    void drop_kept() {
        if (!kept.empty()) ::unlinkat(dir.get(), kept.c_str(), 0);
        kept.clear();
        unregister_temporary(kept_slot);
        kept_slot = -1;
        kept_hold.reset();
    }
};

OutputFile::OutputFile(const std::filesystem::path& folder, std::string_view name)
    : folder_(folder), shown_name_(name), native_(std::make_unique<Native>()) {
    Native& n = *native_;
    int error = 0;
    const auto target = follow_links(folder / name, error);
    const bool linked = target != folder / name;
    leaf_ = target.filename().string();
    if (linked) {
        folder_ = target.parent_path();
        shown_name_ = leaf_ + " (linked from " + std::string(name) + ")";
    }
    if (error) fail(error);
    if (leaf_.empty() || leaf_ == "." || leaf_ == "..") fail(EISDIR);

    n.dir.reset(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!n.dir) fail(errno == ENOENT ? ENOTDIR : errno);
    if (linked) folder_ = real_path(n.dir.get(), folder_);

    // An existing target must be a regular file that can be written; opening
    // it this way changes nothing in it.
    struct stat old {};
    const bool exists = ::fstatat(n.dir.get(), leaf_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) fail(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        if (!S_ISREG(old.st_mode))
            throw not_a_regular_file("Cannot write", shown_name_, folder_, file_kind(old.st_mode),
                                     kNotAFileOutputAdvice);
        const Descriptor probe(
            ::openat(n.dir.get(), leaf_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!probe) fail(errno);
    }

    remove_stale_temporaries(n.dir.get());

    // The new file gets the old one's mode, or what a new file gets.
    const mode_t mode = exists ? mode_t(old.st_mode & 07777) : 0666;
    const int dir = n.dir.get();
    if (can_name_unnamed_files()) {
        n.fd.reset(take(DiskStep::CreateUnnamed, -1,
                        [&] { return ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777); }));
        if (!n.fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
    }
    if (n.fd) {
        n.hold.reset(::fcntl(n.fd.get(), F_DUPFD_CLOEXEC, 0));
        if (!n.hold || ::flock(n.hold.get(), LOCK_SH) != 0) fail(errno);
    } else {
        // No unnamed files here: a named one, locked at once so the next
        // command can tell it from one left by a killed command.
        while (!n.fd) {
            n.temporary = temporary_name(leaf_);
            n.slot = register_temporary(dir, n.temporary);
            n.fd.reset(take(DiskStep::CreateNamed, -1, [&] {
                return ::openat(dir, n.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                mode & 0777);
            }));
            if (!n.fd) {
                const int failed = errno;
                n.forget_temporary();
                if (failed == EEXIST) continue;
                fail(failed);
            }
            n.hold = hold_temporary(dir, n.temporary.c_str());
            if (n.hold) break;
            // Removed by another command's clean-up before it was locked.
            n.fd.reset();
            n.forget_temporary();
        }
    }
    // The umask may have narrowed the mode the file was created with.
    const int fd = n.fd.get();
    if (exists && take(DiskStep::SetMode, fd, [&] { return ::fchmod(fd, mode); }) != 0) fail(errno);
}

OutputFile::~OutputFile() {
    Native& n = *native_;
    n.fd.reset();
    if (!n.temporary.empty()) ::unlinkat(n.dir.get(), n.temporary.c_str(), 0);
    unregister_temporary(n.slot);
    n.drop_kept();
}

void OutputFile::write(std::string_view bytes) {
    const int fd = native_->fd.get();
    while (!bytes.empty()) {
        const ssize_t written =
            take(DiskStep::Write, fd, [&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(std::size_t(written));
    }
}

void OutputFile::finish() {
    Native& n = *native_;
    const int fd = n.fd.get();
    if (take(DiskStep::FlushFile, fd, [&] { return ::fsync(fd); }) != 0) fail(errno);
    // A close that fails has closed the file all the same.
    const int fault = injected_fault(DiskStep::Close, fd);
    if (::close(n.fd.release()) != 0 || fault) fail(fault ? fault : errno);
    // An unnamed file gets its temporary name now, to be renamed over the
    // target; it is locked already.
    while (n.temporary.empty()) {
        n.temporary = temporary_name(leaf_);
        n.slot = register_temporary(n.dir.get(), n.temporary);
        const std::string unnamed = fd_path(n.hold.get());
        if (take(DiskStep::Name, n.hold.get(), [&] {
                return ::linkat(AT_FDCWD, unnamed.c_str(), n.dir.get(), n.temporary.c_str(),
                                AT_SYMLINK_FOLLOW);
            }) == 0)
            break;
        const int failed = errno;
        n.forget_temporary();
        if (failed != EEXIST) fail(failed);
    }
}

void OutputFile::replace_target() {
    Native& n = *native_;
    if (rename_over(n.dir.get(), n.temporary, leaf_) != 0) fail(errno);
    n.forget_temporary();
}

void OutputFile::sync_folder() {
    const int dir = native_->dir.get();
    take(DiskStep::FlushFolder, dir, [&] { return ::fsync(dir); });
}

OutputFile::Old OutputFile::keep_old_aside() {
    Native& n = *native_;
    struct stat old {};
    if (::fstatat(n.dir.get(), leaf_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) return Old::None;
    // Without hard links (some file systems) nothing can be kept aside, and
    // a failed second rename cannot be undone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        n.kept = temporary_name(leaf_);
        n.kept_slot = register_temporary(n.dir.get(), n.kept);
        const int dir = n.dir.get();
        const bool linked = take(DiskStep::KeepOld, -1,
                                 [&] { return ::linkat(dir, leaf_.c_str(), dir, n.kept.c_str(), 0); }) == 0;
        const int failed = errno;
        if (linked) n.kept_hold = hold_temporary(dir, n.kept.c_str());
        if (n.kept_hold) return Old::Kept;
        if (!linked) n.kept.clear();
        n.drop_kept();
        if (!linked && failed != EEXIST) break;
    }
    return Old::NotKept;
}

int OutputFile::undo_replace(Old old) {
    Native& n = *native_;
    switch (old) {
        case Old::Kept:
            if (rename_over(n.dir.get(), n.kept, leaf_) != 0) return errno;
            n.kept.clear();
            return 0;
        case Old::None: return ::unlinkat(n.dir.get(), leaf_.c_str(), 0) == 0 ? 0 : errno;
        case Old::NotKept: break;
    }
    return EPERM;
}

void OutputFile::fail(int error_number) const {
    throw file_error("Cannot write", shown_name_, folder_, error_number, kWriteAdvice);
}

}  // namespace cuewright
