#include "core/files/folder_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/platform/disk_faults.h"
#include "core/platform/linux/descriptor.h"
#include "core/platform/linux/file_identity.h"

namespace cuewright {

int rename_entry(const std::filesystem::path& folder, const std::string& from, const std::string& to) {
    if (const int error = injected_fault(DiskStep::Replace)) return error;
    const std::string old_path = (folder / from).string(), new_path = (folder / to).string();
    return std::rename(old_path.c_str(), new_path.c_str()) == 0 ? 0 : errno;
}

int remove_entry(const std::filesystem::path& folder, const std::string& name) {
    return ::unlink((folder / name).c_str()) == 0 ? 0 : errno;
}

std::string entry_identity(const std::filesystem::path& folder, const std::string& name) {
    struct stat status {};
    if (::lstat((folder / name).c_str(), &status) != 0) return {};
    return identity_of(status);
}

void flush_folder(const std::filesystem::path& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir && !injected_fault(DiskStep::FlushFolder, dir.get())) ::fsync(dir.get());
}

}  // namespace cuewright
