#include "launcher/working_folder.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "core/files/file_error.h"
#include "core/files/file_names.h"

namespace cuewright {

namespace {

namespace fs = std::filesystem;

// The folder beside a subtitle file that holds its working files.
constexpr const char* kWorkingFolderSuffix = ".cuewright";

constexpr const char* kGiveSomethingReadable =
    "Give a subtitle file or a folder that exists and that you may read.";

Failure cannot_open(const fs::path& path, int error_number) {
    return file_error("Cannot open", path.filename().string(), path.parent_path(), error_number,
                      kGiveSomethingReadable);
}

// The window must enter the folder and read and write files in it.
void check_folder(const fs::path& folder) {
    if (::access(folder.c_str(), R_OK | X_OK) != 0) throw cannot_open(folder, errno);
}

void check_readable_file(const fs::path& file) {
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw cannot_open(file, errno != 0 ? errno : EACCES);
}

// Makes `folder` unless it is there; a folder already there is kept as it is.
void make_folder(const fs::path& folder) {
    std::error_code error;
    if (fs::create_directory(folder, error) || fs::is_directory(folder)) return;
    throw file_error("Cannot make the working folder", folder.filename().string(), folder.parent_path(),
                     error ? error.value() : EEXIST,
                     "Move the subtitle file to a folder you may write in, or move away what has that name.");
}

// Copies `file` in as subtitle.srt unless the folder has one: a translation in
// progress keeps its own.
void copy_in(const fs::path& file, const fs::path& folder) {
    const fs::path target = folder / kSubtitleSrt;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) return;
    // Without options copy_file creates the target exclusively, so a file that
    // appeared meanwhile is kept too.
    if (fs::copy_file(file, target, fs::copy_options::none, error) || error == std::errc::file_exists) return;
    std::error_code ignored;
    fs::remove(target, ignored);  // what a failed copy left
    throw file_error("Cannot write", kSubtitleSrt, folder, error.value(),
                     "Free some space, or move the subtitle file to a folder you may write in.");
}

}  // namespace

fs::path prepare_working_folder(const std::optional<fs::path>& argument) {
    if (!argument) return fs::current_path();
    fs::path given = fs::absolute(*argument).lexically_normal();
    if (given.has_relative_path() && !given.has_filename()) given = given.parent_path();  // "films/"

    std::error_code error;
    const auto status = fs::status(given, error);
    if (!fs::exists(status)) throw cannot_open(given, error ? error.value() : ENOENT);
    if (fs::is_directory(status)) {
        check_folder(given);
        return given;
    }
    check_readable_file(given);
    if (given.filename() == kSubtitleSrt) return given.parent_path();

    fs::path folder = given.parent_path() / (given.stem().string() + kWorkingFolderSuffix);
    make_folder(folder);
    check_folder(folder);
    copy_in(given, folder);
    return folder;
}

}  // namespace cuewright
