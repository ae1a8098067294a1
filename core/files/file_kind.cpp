/*
 * Builds the Failure for a name that is not a regular file, fitting a phrase for its kind into the
 * message.
 */
#include "core/files/file_kind.h"

#include <string>

namespace cuewright {

namespace {

std::string_view described(FileKind kind) {
    switch (kind) {
        case FileKind::NamedPipe: return "a named pipe";
        case FileKind::Socket: return "a socket";
        case FileKind::Device: return "a device";
        case FileKind::ChangedLink: return "a link that changed while it was opened";
        // Breaks to the return below the switch, which also words any value outside the
        // enumerators.
        case FileKind::Other: break;
    }
    return "something other than a file";
}

}  // namespace

Failure not_a_regular_file(std::string_view action, std::string_view name,
                           const std::filesystem::path& folder, FileKind kind, std::string_view advice) {
    std::string tail = ": it is " + std::string(described(kind)) + ", not a regular file.";
    // With empty advice the message ends at "not a regular file." with no trailing space.
    if (!advice.empty()) tail.append(" ").append(advice);
    return Failure({std::string(action) + " " + std::string(name) + " in ", path_part(folder), tail});
}

}  // namespace cuewright
