#include "core/line_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "core/file_error.h"
#include "core/file_kind.h"
#include "core/signals.h"
#include "core/system_calls.h"
#include "core/temporary_files.h"

namespace cuewright {

namespace {

// Large blocks: fewer system calls, and the disk sees long writes.
constexpr std::size_t kBlockSize = std::size_t{1024} * 1024;
constexpr std::string_view kAdvice =
    "Check that the folder can be written to and that the file is not read-only or open in another program.";
constexpr std::string_view kNotAFileAdvice =
    "Nothing was written; remove it or give that name to a plain file.";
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

}  // namespace

LineOutput::LineOutput(const std::filesystem::path& folder, std::string_view name)
    : folder_(folder), shown_name_(name) {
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

    dir_.reset(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir_) fail(errno == ENOENT ? ENOTDIR : errno);
    if (linked) folder_ = real_path(dir_.get(), folder_);

    // An existing target must be a regular file that can be written; opening
    // it this way changes nothing in it.
    struct stat old {};
    const bool exists = ::fstatat(dir_.get(), leaf_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) fail(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        if (!S_ISREG(old.st_mode))
            throw not_a_regular_file("Cannot write", shown_name_, folder_, old.st_mode, kNotAFileAdvice);
        const Descriptor probe(
            ::openat(dir_.get(), leaf_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!probe) fail(errno);
    }

    remove_stale_temporaries(dir_.get());

    // The new file gets the old one's mode, or what a new file gets.
    const mode_t mode = exists ? mode_t(old.st_mode & 07777) : 0666;
    auto& calls = system_calls();
    if (can_name_unnamed_files()) {
        fd_.reset(calls.openat(dir_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777));
        if (!fd_ && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
    }
    if (fd_) {
        hold_.reset(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
        if (!hold_ || ::flock(hold_.get(), LOCK_SH) != 0) fail(errno);
    } else {
        // No unnamed files here: a named one, locked at once so the next
        // command can tell it from one left by a killed command.
        while (!fd_) {
            temporary_ = temporary_name(leaf_);
            slot_ = register_temporary(dir_.get(), temporary_);
            fd_.reset(calls.openat(dir_.get(), temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                   mode & 0777));
            if (!fd_) {
                const int failed = errno;
                unregister_temporary(slot_);
                slot_ = -1;
                temporary_.clear();
                if (failed == EEXIST) continue;
                fail(failed);
            }
            hold_.reset(hold_temporary(dir_.get(), temporary_.c_str()));
            if (hold_) break;
            // Removed by another command's clean-up before it was locked.
            calls.close(fd_.release());
            unregister_temporary(slot_);
            slot_ = -1;
            temporary_.clear();
        }
    }
    // The umask may have narrowed the mode the file was created with.
    if (exists && calls.fchmod(fd_.get(), mode) != 0) fail(errno);
    buffer_.reset(new char[kBlockSize]);
}

LineOutput::~LineOutput() {
    fd_.reset();
    if (!temporary_.empty()) ::unlinkat(dir_.get(), temporary_.c_str(), 0);
    unregister_temporary(slot_);
}

void LineOutput::write_line(std::string_view text) {
    constexpr std::string_view kLineEnd = "\r\n";
    if (buffered_ + text.size() + kLineEnd.size() <= kBlockSize) {
        if (!text.empty()) std::memcpy(buffer_.get() + buffered_, text.data(), text.size());
        std::memcpy(buffer_.get() + buffered_ + text.size(), kLineEnd.data(), kLineEnd.size());
        buffered_ += text.size() + kLineEnd.size();
        return;
    }
    put(text);
    put(kLineEnd);
}

void LineOutput::put(std::string_view bytes) {
    if (buffered_ + bytes.size() > kBlockSize) {
        write_out({buffer_.get(), buffered_});
        buffered_ = 0;
        // A long line goes straight to the file rather than through a copy.
        if (bytes.size() >= kBlockSize) return write_out(bytes);
    }
    if (!bytes.empty()) std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
}

void LineOutput::write_out(std::string_view bytes) {
    auto& calls = system_calls();
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd_.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(std::size_t(written));
    }
}

void LineOutput::finish() {
    auto& calls = system_calls();
    write_out({buffer_.get(), buffered_});
    buffered_ = 0;
    if (calls.fsync(fd_.get()) != 0) fail(errno);
    const int closed = calls.close(fd_.release());
    if (closed != 0) fail(errno);
    // An unnamed file gets its temporary name now, to be renamed over the
    // target; it is locked already.
    while (temporary_.empty()) {
        temporary_ = temporary_name(leaf_);
        slot_ = register_temporary(dir_.get(), temporary_);
        if (calls.linkat(AT_FDCWD, fd_path(hold_.get()).c_str(), dir_.get(), temporary_.c_str(),
                         AT_SYMLINK_FOLLOW) == 0)
            break;
        const int failed = errno;
        unregister_temporary(slot_);
        slot_ = -1;
        temporary_.clear();
        if (failed != EEXIST) fail(failed);
    }
}

void LineOutput::replace_target() {
    if (system_calls().renameat(dir_.get(), temporary_.c_str(), dir_.get(), leaf_.c_str()) != 0) fail(errno);
    temporary_.clear();
    unregister_temporary(slot_);
    slot_ = -1;
}

// Once the rename is done the command has done its work, so a folder that
// cannot be flushed (some file systems cannot) does not make it a failure.
void LineOutput::sync_folder() {
    system_calls().fsync(dir_.get());
}

void LineOutput::commit() {
    finish();
    {
        SignalsHeld held;
        replace_target();
    }
    sync_folder();
}

namespace {

// The old first target, kept under a temporary name (a second link to the
// same file) until the second rename has succeeded.
class KeptAside {
public:
    KeptAside(int dir, const std::string& leaf) : dir_(dir) {
        struct stat old {};
        if (::fstatat(dir, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) return;
        existed_ = true;
        // Without hard links (some file systems) nothing can be kept aside,
        // and a failed second rename cannot be undone.
        for (int attempt = 0; attempt < 100 && !hold_; ++attempt) {
            name_ = temporary_name(leaf);
            slot_ = register_temporary(dir, name_);
            const bool linked = system_calls().linkat(dir, leaf.c_str(), dir, name_.c_str(), 0) == 0;
            const int failed = errno;
            if (linked) hold_.reset(hold_temporary(dir, name_.c_str()));
            if (hold_) break;
            if (!linked) name_.clear();
            drop();
            if (!linked && failed != EEXIST) break;
        }
    }
    ~KeptAside() { drop(); }
    KeptAside(const KeptAside&) = delete;
    KeptAside& operator=(const KeptAside&) = delete;

    bool existed() const { return existed_; }
    bool kept() const { return static_cast<bool>(hold_); }

    // Puts the old file back under `leaf`; 0 or an error number.
    int put_back(const std::string& leaf) {
        if (system_calls().renameat(dir_, name_.c_str(), dir_, leaf.c_str()) != 0) return errno;
        name_.clear();
        return 0;
    }

private:
    void drop() {
        if (!name_.empty()) ::unlinkat(dir_, name_.c_str(), 0);
        name_.clear();
        unregister_temporary(slot_);
        slot_ = -1;
        hold_.reset();
    }

    int dir_;
    bool existed_ = false;
    std::string name_;
    int slot_ = -1;
    Descriptor hold_;
};

}  // namespace

void commit_together(LineOutput& first, LineOutput& second) {
    first.finish();
    second.finish();
    {
        SignalsHeld held;
        KeptAside old(first.dir_.get(), first.leaf_);
        first.replace_target();
        try {
            second.replace_target();
        } catch (const Failure& failure) {
            int error = 0;
            if (old.kept()) {
                error = old.put_back(first.leaf_);
            } else if (!old.existed()) {
                if (::unlinkat(first.dir_.get(), first.leaf_.c_str(), 0) != 0) error = errno;
            } else {
                error = EPERM;
            }
            if (error == 0) throw;
            auto parts = failure.parts();
            parts.emplace_back(" " + first.shown_name_ + " in ");
            parts.push_back(path_part(first.folder_));
            parts.emplace_back(" is new and could not be put back as it was (" +
                               std::generic_category().message(error) + "): run the command again.");
            throw Failure(std::move(parts));
        }
    }
    first.sync_folder();
    second.sync_folder();
}

void LineOutput::fail(int error_number) const {
    throw file_error("Cannot write", shown_name_, folder_, error_number, kAdvice);
}

}  // namespace cuewright
