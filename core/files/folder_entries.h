#pragma once

#include <filesystem>
#include <string>

namespace cuewright {

// Names in one folder, as the commit journal finishes a commit with them.
// Names are UTF-8; each call returns 0 or the error number.
int rename_entry(const std::filesystem::path& folder, const std::string& from, const std::string& to);
int remove_entry(const std::filesystem::path& folder, const std::string& name);
// Which file a name is (device and inode; volume and file index on
// Windows), to tell one file from another; empty when the name is none.
std::string entry_identity(const std::filesystem::path& folder, const std::string& name);
// Errors are ignored: a folder that cannot be flushed is flushed as far as
// the file system allows.
void flush_folder(const std::filesystem::path& folder);

}  // namespace cuewright
