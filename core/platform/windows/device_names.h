#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cuewright {

// Whether Windows takes `name`, one part of a path, for a device in any
// folder: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (and the
// superscript 1, 2, 3 forms), in any case, with or without an extension,
// and with spaces before the extension.
bool is_device_name(std::wstring_view name);

// The first part of `path` that is a device name, or nothing. A path in the
// long-path form (\\?\...) is taken as it is by Windows, device names
// included, and has none.
std::optional<std::wstring> device_name_in(const std::filesystem::path& path);

}  // namespace cuewright
