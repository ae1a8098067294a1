#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace cuewright {

// The error number (errno's kind, as the messages are worded from) that a
// Windows error code means.
int errno_of(DWORD error);

// UTF-8 to the system's UTF-16; bad bytes become U+FFFD.
std::wstring utf16_of(std::string_view utf8);

// Which file `file` is, as entry_identity gives it: volume and file index;
// empty when that cannot be had.
std::string identity_of(HANDLE file);
// The same of the file or folder at `path`, a link itself and not what it
// leads to.
std::string identity_at(const std::filesystem::path& path);

// Every handle this engine opens shares reading, writing and deletion, so it
// never keeps another program, or the replace of an output, from its work;
// the writers and cleaners that need more ask for it themselves.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace cuewright
