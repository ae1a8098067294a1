#include "core/files/folder_path.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "core/files/file_error.h"
#include "core/platform/windows/device_names.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

// The longest name a command gives a file in its folder: the temporary of
// "titres-durée.srt" is 44 characters; the rest is margin.
constexpr std::size_t kLongestName = 64;

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The last part of a path, as given.
std::wstring last_part(const std::wstring& path) {
    const auto at =
        std::find_if(path.rbegin(), path.rend(), [](wchar_t c) { return is_separator(c) || c == L':'; });
    return std::wstring(at.base(), path.end());
}

std::wstring full_path_name(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = ::GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size())
        throw working_folder_error(std::error_code(errno_of(::GetLastError()), std::generic_category()));
    full.resize(length);
    return full;
}

}  // namespace

ResolvedFolder resolve_folder(const std::filesystem::path& given) {
    if (const auto device = device_name_in(given)) throw device_folder_error(given, utf8_of(*device));
    // A separator that ends the name goes, but not the one of a root
    // ("C:\", "\").
    std::wstring name = given.native();
    while (name.size() > 1 && is_separator(name.back()) && name[name.size() - 2] != L':' &&
           !is_separator(name[name.size() - 2]))
        name.pop_back();
    // Windows takes the long form as it is: no "." parts, no spaces dropped.
    const bool verbatim = name.starts_with(L"\\\\?\\");
    std::wstring full = verbatim ? name : full_path_name(name);

    ResolvedFolder resolved;
    const std::wstring typed = last_part(name);
    if (!verbatim && !typed.empty() && typed != L"." && typed != L".." &&
        (typed.back() == L' ' || typed.back() == L'.'))
        resolved.notice = "the folder \"" + utf8_of(std::filesystem::path(typed)) + "\" is taken as \"" +
                          utf8_of(std::filesystem::path(last_part(full))) +
                          "\": Windows drops the spaces and dots that end a name.";
    // Past the old limit only the long-path form reaches the files, unless
    // the system has long paths turned on.
    if (!verbatim && full.size() + kLongestName >= MAX_PATH) {
        if (full.starts_with(L"\\\\"))
            full = L"\\\\?\\UNC\\" + full.substr(2);
        else
            full = L"\\\\?\\" + full;
    }
    resolved.path = std::filesystem::path(full);
    return resolved;
}

// Windows refuses to delete a folder a program works in: nothing to look for.
std::filesystem::path current_folder() {
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    if (error) throw working_folder_error(error);
    return folder;
}

}  // namespace cuewright
