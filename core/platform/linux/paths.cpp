#include "core/text/paths.h"

namespace cuewright {

// File names are bytes here; they pass through as they are.
std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string utf8_of(const std::filesystem::path& path) {
    return path.string();
}

}  // namespace cuewright
