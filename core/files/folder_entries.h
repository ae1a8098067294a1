#pragma once

#include <string>

#include "core/files/working_folder.h"

namespace cuewright {

// Names in one folder, as the commit journal finishes a commit with them:
// the working folder, looked up in the folder opened, when `folder` is
// empty, else the folder of that absolute path (UTF-8). Names are UTF-8;
// each call returns 0 or the error number.
int rename_entry(const WorkingFolder& working, const std::string& folder, const std::string& from,
                 const std::string& to);
int remove_entry(const WorkingFolder& working, const std::string& folder, const std::string& name);
// Which file a name is (device and inode; volume and file index on
// Windows), to tell one file from another; empty when the name is none.
std::string entry_identity(const WorkingFolder& working, const std::string& folder, const std::string& name);
// Whether `name` in the working folder is, or leads through links to,
// something that exists.
bool leads_to_entry(const WorkingFolder& working, const std::string& name);
// Errors are ignored: a folder that cannot be flushed is flushed as far as
// the file system allows.
void flush_folder(const WorkingFolder& working, const std::string& folder);

}  // namespace cuewright
