/*
 * Says which kind of thing stands where a regular file was expected, read from the mode bits, and
 * builds the refusal around it.
 */
#include "core/file_kind.h"

#include <sys/stat.h>

#include <string>

namespace cuewright {

namespace {

std::string_view kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a link that changed while it was opened";
    // A folder falls here too, having no words of its own, so a caller that wants it named must
    // sort it out before.
    return "something other than a file";
}

}  // namespace

Failure not_a_regular_file(std::string_view action, std::string_view name,
                           const std::filesystem::path& folder, mode_t mode, std::string_view advice) {
    std::string tail = ": it is " + std::string(kind(mode)) + ", not a regular file.";
    if (!advice.empty()) tail.append(" ").append(advice);
    return Failure({std::string(action) + " " + std::string(name) + " in ", path_part(folder), tail});
}

}  // namespace cuewright
