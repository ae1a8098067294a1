/*
 * Converts paths to and from UTF-8 by way of UTF-16, so the active code page plays no part in
 * either direction.
 */
#include "core/text/paths.h"

#include <windows.h>

#include "core/platform/windows/native.h"

namespace cuewright {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(utf16_of(utf8));
}

std::string utf8_of(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size = int(wide.size());
    // Measures first; the explicit size leaves the terminating null out of the length.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace cuewright
