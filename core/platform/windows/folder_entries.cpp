#include "core/files/folder_entries.h"

#include <windows.h>

#include <system_error>

#include "core/platform/disk_faults.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

// The working folder, or another by its path.
std::filesystem::path folder_path(const WorkingFolder& working, const std::string& folder) {
    return folder.empty() ? working.path() : path_from_utf8(folder);
}

}  // namespace

int rename_entry(const WorkingFolder& working, const std::string& folder, const std::string& from,
                 const std::string& to) {
    if (const int error = injected_fault(DiskStep::Replace)) return error;
    const auto where = folder_path(working, folder);
    const auto old_path = where / path_from_utf8(from), new_path = where / path_from_utf8(to);
    return ::MoveFileExW(old_path.c_str(), new_path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : errno_of(::GetLastError());
}

int remove_entry(const WorkingFolder& working, const std::string& folder, const std::string& name) {
    const auto path = folder_path(working, folder) / path_from_utf8(name);
    return ::DeleteFileW(path.c_str()) ? 0 : errno_of(::GetLastError());
}

std::string entry_identity(const WorkingFolder& working, const std::string& folder, const std::string& name) {
    return identity_at(folder_path(working, folder) / path_from_utf8(name));
}

bool leads_to_entry(const WorkingFolder& working, const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(working.path() / path_from_utf8(name), error);
}

// MOVEFILE_WRITE_THROUGH returns once the folder's new entry is on the disk;
// Windows lets no program but an administrator's flush a folder itself.
void flush_folder(const WorkingFolder& /*working*/, const std::string& /*folder*/) {}

}  // namespace cuewright
