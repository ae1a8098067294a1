/*
 * Builds the title from the folder's last path component, or from the whole path when there is
 * none, as for "/".
 */
#include "ui/window_title.h"

#include "ui/file_text.h"

namespace cuewright {

QString window_title(const std::filesystem::path& folder) {
    auto name = folder.filename();
    if (name.empty() && folder.has_relative_path()) name = folder.parent_path().filename();  // "films/"
    return path_text((name.empty() ? folder : name).string()) + QStringLiteral(" \u2014 ") + kProgramTitle;
}

}  // namespace cuewright
