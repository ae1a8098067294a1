#include "core/files/folder_entries.h"

#include <windows.h>

#include "core/platform/disk_faults.h"
#include "core/platform/windows/handle.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

int rename_entry(const std::filesystem::path& folder, const std::string& from, const std::string& to) {
    if (const int error = injected_fault(DiskStep::Replace)) return error;
    const auto old_path = folder / path_from_utf8(from), new_path = folder / path_from_utf8(to);
    return ::MoveFileExW(old_path.c_str(), new_path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : errno_of(::GetLastError());
}

int remove_entry(const std::filesystem::path& folder, const std::string& name) {
    return ::DeleteFileW((folder / path_from_utf8(name)).c_str()) ? 0 : errno_of(::GetLastError());
}

std::string entry_identity(const std::filesystem::path& folder, const std::string& name) {
    const Handle file(::CreateFileW((folder / path_from_utf8(name)).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                    nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file ? identity_of(file.get()) : std::string();
}

// MOVEFILE_WRITE_THROUGH returns once the folder's new entry is on the disk;
// Windows lets no program but an administrator's flush a folder itself.
void flush_folder(const std::filesystem::path& /*folder*/) {}

}  // namespace cuewright
