/*
 * Words a system error on a working file for the user: what was tried, on which file and folder,
 * why it failed and, when there is advice, what to do next.
 */
#include "core/file_error.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace cuewright {

namespace {

std::string reason(int error_number) {
    switch (error_number) {
        case ENOENT: return "no such file";
        case EACCES:
        case EPERM: return "permission denied";
        case EISDIR: return "a folder has that name";
        case ENOTDIR: return "the folder does not exist";
        case ENOSPC: return "the disk is full";
        case EROFS: return "the disk is read-only";
        default: {
            std::string text = std::generic_category().message(error_number);
            // The text follows a colon, so a leading ASCII capital is lowered: "Input/output
            // error" becomes "input/output error".
            if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
            return text;
        }
    }
}

}  // namespace

Failure file_error(std::string_view action, std::string_view name,
                   const std::filesystem::path& folder, int error_number,
                   std::string_view advice) {
    std::string message;
    message.append(action).append(" ").append(name).append(" in ").append(folder.string());
    message.append(": ").append(reason(error_number)).append(".");
    // Without advice the message ends at the full stop, with no space after it.
    if (!advice.empty()) message.append(" ").append(advice);
    return Failure(message);
}

}  // namespace cuewright
