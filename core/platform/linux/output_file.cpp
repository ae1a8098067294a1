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
#include "core/platform/linux/file_identity.h"
#include "core/platform/linux/file_kinds.h"
#include "core/platform/linux/temporaries.h"
#include "core/platform/linux/working_folder.h"

namespace cuewright {

namespace {

constexpr int kMaxLinks = 40;  // as the system follows before it reports a loop
// Tries at a temporary name; another only when a name is taken or a cleaner
// removed it first, so running out of them means something else is wrong.
constexpr int kAttempts = 100;

// Follows the links from `given` in the folder `dir` to the file really
// written, which need not exist: a path in `dir`, or an absolute one.
// `error` is set when the links cannot be followed; a loop is reported at
// the name given.
std::filesystem::path follow_links(int dir, const std::filesystem::path& given, int& error) {
    std::filesystem::path path = given;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat status {};
        if (::fstatat(dir, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) error = errno;
            return path;
        }
        if (!S_ISLNK(status.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t size = ::readlinkat(dir, path.c_str(), target, sizeof target);
        if (size < 0 || size == ssize_t(sizeof target)) {
            error = size < 0 ? errno : ENAMETOOLONG;
            return path;
        }
        const std::filesystem::path to(std::string(target, std::size_t(size)));
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    error = ELOOP;
    return given;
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

// A file system that cannot set modes (FAT, some network ones) refuses so;
// the file then keeps the mode the file system gives it.
bool modes_unsupported(int error) {
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

// A file system that cannot flush a folder (some network and FUSE ones)
// says so; its entries are then as safe as it makes them.
bool folder_flush_unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Takes the writer's shared lock on the temporary `fd` through `hold`, a
// second descriptor that keeps it once the file is closed for writing.
// Never waits: only a cleaner holds such a file exclusively, for as long as
// it takes to remove it. A file system without locks (ENOLCK and the like)
// leaves the file unlocked, as it leaves the folder. -1 with errno set when
// the lock is held by a cleaner or the descriptor cannot be had.
int hold_written(int fd, Descriptor& hold) {
    hold.reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!hold) return -1;
    if (take(DiskStep::Lock, fd, [&] { return ::flock(hold.get(), LOCK_SH | LOCK_NB); }) == 0) return 0;
    return errno == EWOULDBLOCK || errno == EINTR ? -1 : 0;
}

// Holds the old target kept aside under `name` as a writer holds its
// temporary, where it can without waiting: another program may hold the
// target itself locked for as long as it likes, and a file the user cannot
// read stays unheld. The folder lock keeps other commands away all the same.
Descriptor hold_kept(int dir, const std::string& name) {
    Descriptor fd(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) fd.reset();
    return fd;
}

// Whether `name` in `dir` still is the file open as `fd`.
bool still_named(int dir, const std::string& name, int fd) {
    struct stat named {
    }, open{};
    return ::fstat(fd, &open) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Puts `from` over `to` in the folder `dir`.
int rename_over(int dir, const std::string& from, const std::string& to) {
    return take(DiskStep::Replace, -1, [&] { return ::renameat(dir, from.c_str(), dir, to.c_str()); });
}

}  // namespace

struct OutputFile::Native {
    Descriptor dir;
    Descriptor fd;          // open for writing until the file is finished
    off_t written = 0;      // bytes written so far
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

OutputFile::OutputFile(WorkingFolder& folder, std::string_view name, std::string_view like)
    : folder_(folder.path()), shown_name_(name), native_(std::make_unique<Native>()) {
    Native& n = *native_;
    WorkingFolder::Native& working = folder.native();
    if (!working.dir) fail(working.error == ENOENT ? ENOTDIR : working.error);
    // Resolved again when the locks had to be let go to lock the folder it
    // leads to: a link may have been re-pointed meanwhile.
    for (int round = 0;; ++round) {
        if (round == kAttempts) throw folder_busy_error(folder.path());
        folder_ = folder.path();
        shown_name_ = name;
        int error = 0;
        const std::filesystem::path given(name);
        const auto target = follow_links(working.dir.get(), given, error);
        const bool linked = target != given;
        leaf_ = target.filename().string();
        const auto parent = target.parent_path();
        if (linked) {
            folder_ = parent.empty() ? folder.path() : parent.is_absolute() ? parent : folder.path() / parent;
            shown_name_ = leaf_ + " (linked from " + std::string(name) + ")";
        }
        if (error) fail(error);
        if (leaf_.empty() || leaf_ == "." || leaf_ == "..") fail(EISDIR);

        n.dir.reset(::openat(working.dir.get(), parent.empty() ? "." : parent.c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!n.dir) fail(errno == ENOENT ? ENOTDIR : errno);
        if (linked) folder_ = real_path(n.dir.get(), folder_);
        const int relocks = working.relocks;
        working.lock_also(n.dir.get());
        if (working.relocks == relocks) break;
    }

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

    // The new file gets the old one's mode (a copy, that of the file it
    // copies), or what a new file gets.
    struct stat model = old;
    bool modelled = exists;
    if (!like.empty())
        modelled =
            ::fstatat(working.dir.get(), std::string(like).c_str(), &model, 0) == 0 && S_ISREG(model.st_mode);
    const mode_t mode = modelled ? mode_t(model.st_mode & 07777) : 0666;
    const int dir = n.dir.get();
    if (can_name_unnamed_files()) {
        n.fd.reset(take(DiskStep::CreateUnnamed, -1,
                        [&] { return ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777); }));
        if (!n.fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
    }
    if (n.fd) {
        if (hold_written(n.fd.get(), n.hold) != 0) fail(errno);
    } else {
        // No unnamed files here: a named one, locked at once so the next
        // command can tell it from one left by a killed command. Every name
        // made and not kept is removed before the next is tried.
        for (int attempt = 0; !n.fd; ++attempt) {
            if (attempt == kAttempts) fail(EEXIST);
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
            const int held = hold_written(n.fd.get(), n.hold);
            const int failed = errno;
            if (held == 0 && still_named(dir, n.temporary, n.fd.get())) break;
            // Removed, or being removed, by another command's clean-up
            // before it was locked; the name goes with it, or now.
            if (held == 0 || failed == EWOULDBLOCK || failed == EINTR) {
                if (still_named(dir, n.temporary, n.fd.get())) ::unlinkat(dir, n.temporary.c_str(), 0);
                n.fd.reset();
                n.hold.reset();
                n.forget_temporary();
                continue;
            }
            fail(failed);  // the destructor removes the name
        }
    }
    if (!modelled) return;
    const int fd = n.fd.get();
    // Run by root over someone else's file, as editors do, the replacement
    // keeps the old file's owner, so its owner can go on working with it;
    // first, as a change of owner clears the set-user-ID bits.
    if (::geteuid() == 0 && (model.st_uid != ::geteuid() || model.st_gid != ::getegid()) &&
        ::fchown(fd, model.st_uid, model.st_gid) != 0 && !modes_unsupported(errno))
        fail(errno);
    // The umask may have narrowed the mode the file was created with.
    if (take(DiskStep::SetMode, fd, [&] { return ::fchmod(fd, mode); }) != 0 && !modes_unsupported(errno))
        fail(errno);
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
    const off_t first = native_->written;
    const auto size = static_cast<off_t>(bytes.size());
    while (!bytes.empty()) {
        const ssize_t written =
            take(DiskStep::Write, fd, [&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(std::size_t(written));
    }
    native_->written = first + size;
    // The disk starts on each block as soon as it is written, so the flush at
    // the end waits for the last ones only. Only a hint: the flush reports
    // any failure, and a file system that cannot start early just waits.
    ::sync_file_range(fd, first, size, SYNC_FILE_RANGE_WRITE);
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
    for (int attempt = 0; n.temporary.empty(); ++attempt) {
        if (attempt == kAttempts) fail(EEXIST);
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

std::string OutputFile::identity() const {
    const int dir = native_->dir.get();
    struct stat status {};
    if (::fstatat(dir, leaf_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return identity_of(status);
    if (::fstat(dir, &status) != 0) return {};
    return identity_of(status) + "/" + leaf_;
}

std::string OutputFile::temporary() const {
    return native_->temporary;
}

void OutputFile::leave_temporary() {
    native_->forget_temporary();
}

void OutputFile::drop_old() {
    native_->drop_kept();
}

void OutputFile::sync_folder() {
    const int dir = native_->dir.get();
    if (take(DiskStep::FlushFolder, dir, [&] { return ::fsync(dir); }) != 0 &&
        !folder_flush_unsupported(errno))
        fail(errno);
}

OutputFile::Old OutputFile::keep_old_aside() {
    Native& n = *native_;
    struct stat old {};
    if (::fstatat(n.dir.get(), leaf_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) return Old::None;
    // Without hard links (some file systems) nothing can be kept aside, and
    // a failed second rename cannot be undone.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        n.kept = temporary_name(leaf_);
        n.kept_slot = register_temporary(n.dir.get(), n.kept);
        const int dir = n.dir.get();
        const bool linked = take(DiskStep::KeepOld, -1,
                                 [&] { return ::linkat(dir, leaf_.c_str(), dir, n.kept.c_str(), 0); }) == 0;
        const int failed = errno;
        if (linked) {
            n.kept_hold = hold_kept(dir, n.kept);
            return Old::Kept;
        }
        n.kept.clear();
        n.drop_kept();
        if (failed != EEXIST) break;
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
