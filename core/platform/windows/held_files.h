#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>

namespace cuewright {

// Other programs open files for a moment all the time on Windows (indexers,
// virus scanners, sync clients), often without sharing them, so that a
// command could not open, replace or rename its working files while they do.
// Runs `step` (true when it succeeded) again while it fails because another
// program has `path` open: a sharing or lock violation, or access denied while
// such a handle exists. It waits in growing pauses for about two seconds in
// all. Returns 0, or the error number the step failed with: ETXTBSY when
// another program still held the file.
int retry_while_held(const std::filesystem::path& path, const std::function<bool()>& step);

// Whether another program has `path` open in a way that keeps it from being
// replaced or deleted.
bool held_by_another_program(const std::filesystem::path& path);

}  // namespace cuewright
