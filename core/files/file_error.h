#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/messages/failure.h"

namespace cuewright {

// What to do when an output cannot be written, and when its name is taken by
// something that is not a plain file; the same on every platform.
inline constexpr std::string_view kWriteAdvice =
    "Check that the folder can be written to and that the file is not read-only or open in another program.";
inline constexpr std::string_view kNotAFileOutputAdvice =
    "Nothing was written; remove it or give that name to a plain file.";
// What to do when another program keeps a working file open (ETXTBSY, the
// error number the platform code gives that case).
inline constexpr std::string_view kInUseAdvice =
    "Close the file in that program, or wait until that program is done, then try again.";

// A failure on one working file, worded for the user:
// "Cannot write sous-titres.srt in /home/user/films: the disk is full. <advice>"
// A folder that does not exist, or is a file, is named as the reason, with
// advice of its own instead of `advice`.
Failure file_error(std::string_view action, std::string_view name, const std::filesystem::path& folder,
                   int error_number, std::string_view advice);

// An input that cannot be opened: "Cannot open subtitle.srt in /home/user/films:
// no such file. <missing_advice>". A missing folder, a path that is no folder,
// a missing file and a file that cannot be read each get their own reason.
Failure input_error(std::string_view name, const std::filesystem::path& folder, int error_number,
                    std::string_view missing_advice);

// One command would write `name` over a file it reads or writes under
// `other` (a link leads from one name to the other, or both are links to
// one file, or hard links of it): "Cannot write subtitle.dat in
// /home/user/films: it is the same file as subtitle.txt, which this command
// also writes ...".
Failure same_file_error(std::string_view name, std::string_view other, const std::filesystem::path& folder,
                        bool other_is_read);

// The working folder itself cannot be found, as when it was deleted under
// the running program; `folder` is the path it had, when known.
Failure working_folder_error(const std::error_code& error, const std::filesystem::path& folder = {});

// The folder given is named by a device name (Windows: CON, NUL, COM1...),
// `device` the part of it that is.
Failure device_folder_error(const std::filesystem::path& given, std::string_view device);

// Another command holds the folder's lock and the wait for it ran out.
Failure folder_busy_error(const std::filesystem::path& folder);

}  // namespace cuewright
