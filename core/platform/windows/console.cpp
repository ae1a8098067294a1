#include "core/files/console.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "core/platform/windows/console_output.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

// The engine reads and writes through handles of its own, never through the
// C library's numbered descriptors, so a closed standard stream cannot be
// taken by a working file here. The console's code page is left as the
// shell has it: messages reach a console in UTF-16.
void keep_standard_streams_taken() {}

bool write_console(HANDLE console, std::string_view utf8) {
    DWORD mode = 0;
    if (!::GetConsoleMode(console, &mode)) return false;
    const std::wstring text = utf16_of(utf8);
    // Older consoles take at most 64 KiB in one call; a pair of surrogates
    // is never split.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t count = std::min(kChunk, text.size() - at);
        if (at + count < text.size() && IS_HIGH_SURROGATE(text[at + count - 1])) --count;
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + at, DWORD(count), &written, nullptr) || written == 0)
            return true;
        at += written;
    }
    return true;
}

// What the stream holds goes first, so messages keep their order.
void write_message(std::FILE* stream, std::string_view utf8) {
    std::fflush(stream);
    if (!write_console(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))), utf8))
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide || count != argc) {
        if (wide) ::LocalFree(wide);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_of(std::filesystem::path(wide[i])));
    ::LocalFree(wide);
    return arguments;
}

std::string quoting_hint(const std::vector<std::string>& arguments) {
    const bool quote_kept =
        std::any_of(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                    [](const std::string& argument) { return argument.find('"') != std::string::npos; });
    if (!quote_kept) return {};
    return " (an argument holds a quote mark: Windows reads \\\" as a quote mark, so a quoted folder ending "
           "in "
           "\\, as in \"C:\\films\\ep1\\\", takes in the rest of the line; end the folder without the \\ or "
           "double it)";
}

}  // namespace cuewright
