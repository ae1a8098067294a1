#include "launcher/working_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "core/files/file_error.h"
#include "core/files/file_names.h"
#include "core/text/paths.h"
#include "launcher/subtitle_check.h"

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

bool same_bytes(const fs::path& one, const fs::path& other) {
    std::ifstream a(one, std::ios::binary), b(other, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

// The copy in use is older than a changed original: the window keeps working
// on the copy (a translation may be under way), and the user learns how to
// start again from the original.
std::string newer_original_notice(const fs::path& file, const fs::path& copy) {
    std::error_code error;
    const auto original_time = fs::last_write_time(file, error);
    if (error) return {};
    const auto copy_time = fs::last_write_time(copy, error);
    if (error || original_time <= copy_time || same_bytes(file, copy)) return {};
    const std::string folder = utf8_of(copy.parent_path());
    return utf8_of(file.filename()) + " in " + utf8_of(file.parent_path()) +
           " changed after it was copied to " + kSubtitleSrt + " in " + folder +
           "; the window works on that copy, kept as it is. To start again from " + utf8_of(file.filename()) +
           ", delete or rename " + kSubtitleSrt + " in " + folder + " and open the file again.";
}

// Copies `file` in as subtitle.srt unless the folder has one: a translation in
// progress keeps its own. Returns the notice for a copy kept although the
// file changed since.
std::string copy_in(const fs::path& file, const fs::path& folder) {
    const fs::path target = folder / kSubtitleSrt;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) return newer_original_notice(file, target);
    // Without options copy_file creates the target exclusively, so a file that
    // appeared meanwhile is kept too.
    if (fs::copy_file(file, target, fs::copy_options::none, error) || error == std::errc::file_exists)
        return {};
    std::error_code ignored;
    fs::remove(target, ignored);  // what a failed copy left
    throw file_error("Cannot write", kSubtitleSrt, folder, error.value(),
                     "Free some space, or move the subtitle file to a folder you may write in.");
}

}  // namespace

PreparedFolder prepare_working_folder(const std::optional<fs::path>& argument) {
    if (!argument) return {fs::current_path(), {}};
    fs::path given = fs::absolute(*argument).lexically_normal();
    if (given.has_relative_path() && !given.has_filename()) given = given.parent_path();  // "films/"

    std::error_code error;
    const auto status = fs::status(given, error);
    if (!fs::exists(status)) throw cannot_open(given, error ? error.value() : ENOENT);
    if (fs::is_directory(status)) {
        check_folder(given);
        return {given, {}};
    }
    check_readable_file(given);
    if (given.filename() == kSubtitleSrt) return {given.parent_path(), {}};
    check_subtitle_file(given);

    fs::path folder = given.parent_path() / (given.stem().string() + kWorkingFolderSuffix);
    make_folder(folder);
    check_folder(folder);
    std::string notice = copy_in(given, folder);
    return {folder, std::move(notice)};
}

}  // namespace cuewright
