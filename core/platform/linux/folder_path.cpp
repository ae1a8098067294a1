#include "core/files/folder_path.h"

#include <system_error>

#include "core/files/file_error.h"

namespace cuewright {

ResolvedFolder resolve_folder(const std::filesystem::path& given) {
    std::error_code error;
    auto folder = std::filesystem::absolute(given, error).lexically_normal();
    if (error) throw working_folder_error(error);
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    return {folder, {}};
}

}  // namespace cuewright
