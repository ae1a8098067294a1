#pragma once

#include <filesystem>
#include <optional>

namespace cuewright {

// What cuewright-open does before it starts the window, and the window does
// when given a file or a folder: prepares the working folder for `target`
// (prepare_working_folder) and makes it the current folder. A notice is
// reported and the start goes on; a failure is reported and false returned.
bool enter_working_folder(const std::optional<std::filesystem::path>& target);

}  // namespace cuewright
