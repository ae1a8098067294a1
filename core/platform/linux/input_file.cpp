/*
 * Opens a regular file by a folder's path or through an open working folder, and reads it in
 * blocks. Both constructors rely on open_regular, which checks the file's kind before and after
 * opening; the descriptor it returns is kept in Native and closed with the InputFile. Failures to
 * open or read are thrown, but identity() answers one with an empty string.
 */
#include "core/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/file_error.h"
#include "core/files/file_kind.h"
#include "core/files/working_folder.h"
#include "core/platform/linux/descriptor.h"
#include "core/platform/linux/file_identity.h"
#include "core/platform/linux/file_kinds.h"
#include "core/platform/linux/working_folder.h"

namespace cuewright {

namespace {

// Opens `path` in the folder `dir` (or AT_FDCWD for a whole path) for
// reading, a regular file only. A named pipe is opened without waiting for
// a writer (O_NONBLOCK) and a device not at all when its kind can be seen
// first, so refusing them changes nothing.
Descriptor open_regular(int dir, const char* path, std::string_view name, const std::filesystem::path& folder,
                        std::string_view missing_advice) {
    struct stat status {};
    // A failed look is passed over, as the open below then reports the reason. A folder passes too
    // and is refused after opening, with the caller's advice.
    if (::fstatat(dir, path, &status, 0) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        throw not_a_regular_file("Cannot open", name, folder, file_kind(status.st_mode),
                                 "Give a plain file under that name.");
    errno = 0;
    Descriptor fd(::openat(dir, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) throw input_error(name, folder, errno, missing_advice);
    // The name may lead to another file by now, so the kind is taken again from what was really
    // opened.
    if (::fstat(fd.get(), &status) != 0) throw input_error(name, folder, errno, {});
    // Opening a folder for reading succeeds on Linux, so the error is given here by hand.
    if (S_ISDIR(status.st_mode)) throw input_error(name, folder, EISDIR, missing_advice);
    if (!S_ISREG(status.st_mode))
        throw not_a_regular_file("Cannot open", name, folder, file_kind(status.st_mode),
                                 "Give a plain file under that name.");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

struct InputFile::Native {
    Descriptor fd;
};

InputFile::InputFile(const std::filesystem::path& folder, std::string_view name,
                     std::string_view missing_advice)
    : folder_(folder), name_(name), native_(std::make_unique<Native>()) {
    native_->fd = open_regular(AT_FDCWD, (folder / name_).c_str(), name, folder, missing_advice);
}

InputFile::InputFile(const WorkingFolder& folder, std::string_view name, std::string_view missing_advice)
    : folder_(folder.path()), name_(name), native_(std::make_unique<Native>()) {
    const WorkingFolder::Native& working = folder.native();
    // The error kept from opening the working folder is reported under the file's name.
    if (!working.dir) throw input_error(name, folder_, working.error, missing_advice);
    native_->fd = open_regular(working.dir.get(), name_.c_str(), name, folder_, missing_advice);
}

// Defined here because unique_ptr needs the complete Native to delete it.
InputFile::~InputFile() = default;

// May return fewer bytes than `capacity`; 0 means the end of the file, provided `capacity` is not
// 0.
std::size_t InputFile::read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(native_->fd.get(), buffer, capacity);
        if (got >= 0) return std::size_t(got);
        // EINTR means a signal came before any byte was read, so the read is simply repeated.
        if (errno != EINTR)
            throw file_error("Cannot read", name_, folder_, errno, "Check the disk and try again.");
    }
}

// Taken from the descriptor, so it names the file being read even if another has since taken its
// name.
std::string InputFile::identity() const {
    struct stat status {};
    if (::fstat(native_->fd.get(), &status) != 0) return {};
    return identity_of(status);
}

}  // namespace cuewright
