/*
 * Words the failures of the working files and their folder for the user, in one pattern: what was
 * tried, where, why, and what to do. Because the system can give the same error for a missing file
 * and a missing folder, file_error and input_error look at the folder first and go by the error
 * number when the folder is there. The other public functions word cases that concern the folder
 * alone or two names for one file.
 */
#include "core/files/file_error.h"

#include <cerrno>
#include <optional>
#include <string>

namespace cuewright {

namespace {

struct Reason {
    std::string text;
    // A view, so the text behind it must live until worded has run, as literals and
    // same_file_error's local string do.
    std::string_view advice;
};

std::string lowercase_first(std::string text) {
    // System messages may open with a capital, but here they follow a colon.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
    return text;
}

std::string reason(int error_number) {
    switch (error_number) {
        case ENOENT: return "no such file";
        case EACCES:
        case EPERM: return "permission denied";
        case EISDIR: return "a folder has that name";
        case ENOTDIR: return "the folder does not exist";
        case ENOSPC: return "the disk is full";
        case EROFS: return "the disk is read-only";
        case ETXTBSY: return "another program is using the file";
        default: return lowercase_first(std::generic_category().message(error_number));
    }
}

// The system reports a missing folder, or a file in its place, as a missing
// file or a bad path; the folder itself tells which.
std::optional<Reason> folder_problem(const std::filesystem::path& folder, int error_number) {
    if (error_number != ENOENT && error_number != ENOTDIR) return std::nullopt;
    std::error_code ignored;
    const auto status = std::filesystem::status(folder, ignored);
    // The folder is there, so the error is about the file itself and the caller words it.
    if (std::filesystem::is_directory(status)) return std::nullopt;
    if (std::filesystem::exists(status))
        return Reason{"that is a file, not a folder", "Name the folder that holds the working files."};
    return Reason{"the folder does not exist", "Check the folder's name, or create the folder."};
}

Failure worded(std::string_view action, std::string_view name, const std::filesystem::path& folder,
               const Reason& why) {
    std::string tail = ": " + why.text + ".";
    if (!why.advice.empty()) tail.append(" ").append(why.advice);
    return Failure({std::string(action) + " " + std::string(name) + " in ", path_part(folder), tail});
}

}  // namespace

Failure file_error(std::string_view action, std::string_view name, const std::filesystem::path& folder,
                   int error_number, std::string_view advice) {
    // A folder problem replaces the caller's advice too, and so does a file in use; otherwise
    // `advice` is passed on.
    const auto problem = folder_problem(folder, error_number);
    return worded(action, name, folder,
                  problem ? *problem
                          : Reason{reason(error_number), error_number == ETXTBSY ? kInUseAdvice : advice});
}

Failure input_error(std::string_view name, const std::filesystem::path& folder, int error_number,
                    std::string_view missing_advice) {
    // Settled first, so that ENOENT below means the file is missing from a folder that exists.
    if (auto problem = folder_problem(folder, error_number))
        return worded("Cannot open", name, folder, *problem);
    switch (error_number) {
        case ENOENT:
        // A folder under the file's name means the file is still missing, so both cases get the
        // advice on how to come by it.
        case EISDIR: return worded("Cannot open", name, folder, {reason(error_number), missing_advice});
        case ETXTBSY: return worded("Cannot open", name, folder, {reason(error_number), kInUseAdvice});
        case EACCES:
        case EPERM:
            return worded("Cannot open", name, folder,
                          {"the file cannot be read (permission denied)",
                           "Check the file's permissions, or copy it into a folder of your own."});
        default:
            return worded("Cannot open", name, folder,
                          {reason(error_number), "Check the disk and try again."});
    }
}

// `name` is the output refused and `other` the file it coincides with. If out.srt links to
// subtitle.srt, which the command reads, the message says that out.srt cannot be written and is to
// be made a file of its own.
Failure same_file_error(std::string_view name, std::string_view other, const std::filesystem::path& folder,
                        bool other_is_read) {
    const std::string why =
        "it is the same file as " + std::string(other) +
        (other_is_read ? ", which this command reads" : ", which this command also writes") +
        " (a link leads from one name to the other, or both lead to one file)";
    const std::string advice =
        "Nothing was written. Make " + std::string(name) + " a file of its own, then run the command again.";
    return worded("Cannot write", name, folder, {why, advice});
}

Failure working_folder_error(const std::error_code& error, const std::filesystem::path& folder) {
    // The path is given when it is known and the folder is gone, so the user can make it again.
    if (!folder.empty() && error.value() == ENOENT) {
        return Failure(
            {"Cannot get the working folder ", path_part(folder),
             ": it has been deleted. Make the folder again at that path to go on working there, or "
             "start again from a folder that exists."});
    }
    // Reached with no path, or with an error other than ENOENT, so the message leaves the path
    // out.
    const std::string why = error.value() == ENOENT   ? "it has been deleted or moved"
                            : error.value() == EACCES ? "permission denied"
                                                      : lowercase_first(error.message());
    return Failure("Cannot get the working folder: " + why + ". Start again from a folder that exists.");
}

Failure device_folder_error(const std::filesystem::path& given, std::string_view device) {
    return Failure(
        {"Cannot work in ", path_part(given),
         ": " + std::string(device) +
             " is a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, "
             "with or without an extension), so no folder can be reached by it. Give the folder another "
             "name."});
}

// The folder alone is named, as the lock covers it as a whole and not one file.
Failure folder_busy_error(const std::filesystem::path& folder) {
    return Failure(
        {"Cannot work in ", path_part(folder),
         ": another command is working in this folder and has kept it locked. Wait until it is done, "
         "then try again."});
}

}  // namespace cuewright
