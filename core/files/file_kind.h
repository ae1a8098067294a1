#pragma once

#include <filesystem>
#include <string_view>

#include "core/messages/failure.h"

namespace cuewright {

// What a name in a working folder can be besides a regular file.
enum class FileKind { NamedPipe, Socket, Device, ChangedLink, Other };

// Refuses a working file that is a device, a named pipe or a socket (or a
// link to one): "Cannot open subtitle.srt in /home/user/films: it is a named
// pipe, not a regular file. <advice>"
Failure not_a_regular_file(std::string_view action, std::string_view name,
                           const std::filesystem::path& folder, FileKind kind, std::string_view advice);

}  // namespace cuewright
