#include "core/files/console.h"

#include <windows.h>

#include <cstdlib>

#include "core/text/paths.h"

namespace cuewright {

// The engine reads and writes through handles of its own, never through the
// C library's numbered descriptors, so a closed standard stream cannot be
// taken by a working file here; only the console's encoding needs setting.
// The console is shared with the shell that started the program, so its code
// page is put back at exit.
void keep_standard_streams_taken() {
    static const UINT shell_code_page = ::GetConsoleOutputCP();
    if (shell_code_page == 0 || !::SetConsoleOutputCP(CP_UTF8)) return;
    std::atexit([] { ::SetConsoleOutputCP(shell_code_page); });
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

}  // namespace cuewright
