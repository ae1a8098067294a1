#pragma once

#include <string>
#include <string_view>

#include "core/files/working_folder.h"

namespace cuewright {

// Temporary files beside the outputs are named
// ".<target>.<12 hex digits>.cuewright-tmp". Their writer keeps them held
// for as long as the name exists (a shared flock on Linux, an open handle on
// Windows), so a name that nobody holds was left by a command that was
// killed and can be removed safely, even while other commands work in the
// same folder.

std::string temporary_name(std::string_view target);
// Whether `name` is that of a temporary of one of the working files, the
// only ones a clean-up removes: a file of the user's that merely looks like
// one, or the temporary of a file an output links to, is left alone.
bool is_temporary_name(std::string_view name);

// Removes every stale temporary of the working folder: one of those names
// that nobody holds. Errors are ignored: what cannot be removed now is
// removed by a later command.
void remove_stale_temporaries(const WorkingFolder& folder);

// Removes the temporary files this process has named; safe to call from a
// signal handler or a console control handler.
void remove_registered_temporaries();

}  // namespace cuewright
