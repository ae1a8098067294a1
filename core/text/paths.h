#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cuewright {

// The program's names and the folders it is given are UTF-8; the file system
// may name files otherwise (UTF-16 on Windows). These convert explicitly, so
// "titres-durée.srt" reaches the disk as those characters whatever the
// system's code page.
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string utf8_of(const std::filesystem::path& path);

}  // namespace cuewright
