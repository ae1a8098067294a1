/*
 * Fills closed standard descriptors with /dev/null, and passes messages and arguments through as
 * bytes without converting them.
 */
#include "core/files/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace cuewright {

// open gives the lowest free number, so with 2 closed, a file opened later could become stderr and
// receive its messages.
void keep_standard_streams_taken() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

void write_message(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string quoting_hint(const std::vector<std::string>&) {
    return {};
}

}  // namespace cuewright
