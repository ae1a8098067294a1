/*
 * Opens a named file for reading and refuses whatever is not a regular file, with errors that
 * carry the name and folder. The kind is checked by path before opening and again on the open
 * descriptor, which read then uses until the destructor closes it.
 */
#include "core/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/file_error.h"
#include "core/files/file_kind.h"
#include "core/platform/posix/descriptor.h"
#include "core/platform/posix/file_kinds.h"

namespace cuewright {

// A named pipe is opened without waiting for a writer (O_NONBLOCK) and a
// device not at all when its kind can be seen first, so refusing them changes
// nothing.
InputFile::InputFile(const std::filesystem::path& folder, std::string_view name,
                     std::string_view missing_advice)
    : folder_(folder), name_(name) {
    const auto path = folder / name_;
    struct stat status {};
    // A failed stat is passed over, so that open reports the reason. Folders pass too, and get
    // EISDIR below.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        throw not_a_regular_file("Cannot open", name, folder, file_kind(status.st_mode),
                                 "Give a plain file under that name.");
    errno = 0;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw input_error(name, folder, errno, missing_advice);
    if (::fstat(fd.get(), &status) != 0) throw input_error(name, folder, errno, {});
    if (S_ISDIR(status.st_mode)) throw input_error(name, folder, EISDIR, missing_advice);
    // The name may have come to mean another file since the stat; fstat describes the one actually
    // opened.
    if (!S_ISREG(status.st_mode))
        throw not_a_regular_file("Cannot open", name, folder, file_kind(status.st_mode),
                                 "Give a plain file under that name.");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    // Handed over last, because a constructor that throws never runs ~InputFile.
    handle_ = fd.release();
}

InputFile::~InputFile() {
    if (handle_ >= 0) ::close(int(handle_));
}

// May return fewer bytes than capacity; 0 means the end of the file when capacity is not zero. A
// read interrupted by a signal before any data arrived is tried again.
std::size_t InputFile::read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(int(handle_), buffer, capacity);
        if (got >= 0) return std::size_t(got);
        if (errno != EINTR)
            throw file_error("Cannot read", name_, folder_, errno, "Check the disk and try again.");
    }
}

}  // namespace cuewright
