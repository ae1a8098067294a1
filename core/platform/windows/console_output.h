#pragma once

#include <windows.h>

#include <string_view>

namespace cuewright {

// Writes `utf8` to `console` as UTF-16 through WriteConsoleW when it is a
// console; false, with nothing written, when it is anything else (a file, a
// pipe, the null device, no handle), which is then written the bytes.
bool write_console(HANDLE console, std::string_view utf8);

}  // namespace cuewright
