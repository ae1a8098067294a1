/*
 * Finds the current folder and makes a given path absolute and normal. When the current folder has
 * been deleted, its former path is read from /proc and entered again, which works once a folder
 * exists there anew.
 */
#include "core/files/folder_path.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "core/files/file_error.h"

namespace cuewright {

namespace {

// The path the deleted current folder had: Linux names it in /proc, with
// " (deleted)" after it. Empty when that cannot be read.
std::filesystem::path deleted_folder_path() {
    constexpr std::string_view kDeleted = " (deleted)";
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/self/cwd", error).string();
    if (error || !path.ends_with(kDeleted)) return {};
    path.resize(path.size() - kDeleted.size());
    return path;
}

}  // namespace

std::filesystem::path current_folder() {
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    if (!error) return folder;
    if (error.value() != ENOENT) throw working_folder_error(error);
    std::filesystem::path was = deleted_folder_path();
    std::error_code entered;
    // This moves the whole process, so relative paths used later start from the new folder too.
    if (!was.empty()) std::filesystem::current_path(was, entered);
    if (was.empty() || entered) throw working_folder_error(error, was);
    return was;
}

ResolvedFolder resolve_folder(const std::filesystem::path& given) {
    // Purely textual: "/a/link/../b" becomes "/a/b" even where `link` leads elsewhere. An absolute
    // path never asks for the current folder.
    auto folder = (given.is_absolute() ? given : current_folder() / given).lexically_normal();
    // "/a/b/" ends in an empty file name and becomes "/a/b"; "/" stays as it is.
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    return {folder, {}};
}

}  // namespace cuewright
