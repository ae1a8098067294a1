/*
 * Finds Windows device names in a path by splitting it at either slash and testing each part until
 * one matches.
 */
#include "core/platform/windows/device_names.h"

#include <array>
#include <cwctype>

namespace cuewright {

namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

bool is_device_name(std::wstring_view name) {
    // Cutting at the first dot comes before trimming spaces: "nul .txt" becomes "nul ", then
    // "nul", then "NUL".
    std::wstring base(name.substr(0, name.find(L'.')));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (wchar_t& c : base) c = wchar_t(std::towupper(c));
    static constexpr std::array<std::wstring_view, 4> kFixed = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (const auto fixed : kFixed)
        if (base == fixed) return true;
    // The exact length keeps out COM10, and the digit range below keeps out COM0.
    if (base.size() != 4 || !(base.starts_with(L"COM") || base.starts_with(L"LPT"))) return false;
    const wchar_t number = base[3];
    return (number >= L'1' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' ||
           number == L'\u00B3';
}

std::optional<std::wstring> device_name_in(const std::filesystem::path& path) {
    const std::wstring_view text = path.native();
    if (text.starts_with(L"\\\\?\\")) return std::nullopt;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && !is_separator(text[end])) ++end;
        const std::wstring_view part = text.substr(at, end - at);
        if (is_device_name(part)) return std::wstring(part);
        // Steps over the separator; doubled separators give an empty part, which matches no
        // device.
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace cuewright
