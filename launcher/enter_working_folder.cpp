/*
 * Turns a target into the process's current folder in two steps, preparing it and then entering
 * it, and reports the outcome of each to the user. Exceptions from the preparation end here as a
 * report and a false result.
 */
#include "launcher/enter_working_folder.h"

#include <unistd.h>

#include <cerrno>
#include <exception>

#include "core/files/file_error.h"
#include "launcher/launch_report.h"
#include "launcher/working_folder.h"

namespace cuewright {

bool enter_working_folder(const std::optional<std::filesystem::path>& target) {
    PreparedFolder prepared;
    try {
        prepared = prepare_working_folder(target);
    } catch (const std::exception& failure) {
        report(DesktopMessageKind::Failure, failure.what());
        return false;
    }
    const auto& folder = prepared.folder;
    if (::chdir(folder.c_str()) != 0) {
        report(DesktopMessageKind::Failure,
               file_error("Cannot enter", folder.filename().string(), folder.parent_path(), errno, "")
                   .what());
        return false;
    }
    // Told only after chdir succeeded, so a failed start gives a single message.
    if (!prepared.notice.empty()) report(DesktopMessageKind::Notice, prepared.notice);
    return true;
}

}  // namespace cuewright
