#pragma once

#include <string>
#include <string_view>

namespace cuewright {

// Temporary files beside the outputs. A temporary file is named
// ".<target>.<12 hex digits>.cuewright-tmp"; its writer holds a shared lock
// (flock) on it for as long as the name exists, so a name that nobody holds
// was left by a command that was killed and can be removed safely, even
// while other commands work in the same folder.

std::string temporary_name(std::string_view target);
bool is_temporary_name(std::string_view name);

// Opens the file `name` in the folder `dir` and takes the writer's lock on
// it; -1 when the name is gone or is no longer that file (a cleaner removed
// it before the lock was taken), errno telling why.
int hold_temporary(int dir, const char* name);

// Removes every stale temporary file of the folder. Errors are ignored: what
// cannot be removed now is removed by a later command.
void remove_stale_temporaries(int dir);

// The named temporaries of this process, so that a signal can remove them.
// register_temporary returns a slot, or -1 when all are taken (the name is
// then left to the next command's clean-up).
int register_temporary(int dir, std::string_view name);
void unregister_temporary(int slot);
// Safe to call from a signal handler.
void remove_registered_temporaries();

}  // namespace cuewright
