// cuewright-open: starts the window in the working folder for a subtitle file
// or a folder. The window has no command line and works in the folder it was
// started in; the desktop entry, "Open with" and the terminal come here.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "launcher/desktop_message.h"
#include "launcher/working_folder.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = "usage: cuewright-open [FILE | FOLDER]\n";

void print_help() {
    std::fputs(kUsage, stdout);
    std::fputs("\n"
               "Starts the Cuewright window in the working folder for FILE or FOLDER:\n"
               "  FOLDER          that folder\n"
               "  subtitle.srt    the folder it is in\n"
               "  NAME.srt        the folder NAME.cuewright beside it, made when missing,\n"
               "                  with the file copied in as subtitle.srt when it has none;\n"
               "                  nothing there is overwritten and the file is only read\n"
               "  nothing         the current folder\n"
               "\n"
               "Exit status: 1 when the window could not be started (the reason is on\n"
               "standard error, and in a message box when there is no terminal),\n"
               "2 when the command line is wrong.\n",
               stdout);
}

// Standard error reaches nobody when the desktop started us: a box then says it too.
void report(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    const bool on_desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!::isatty(STDERR_FILENO) && on_desktop) show_desktop_message(message);
}

int usage_error(const std::string& what) {
    std::fprintf(stderr, "cuewright-open: %s\n%s", what.c_str(), kUsage);
    return kUsageError;
}

// The window installed beside this program, or the program that
// CUEWRIGHT_OPEN_WINDOW names: the tests put a stand-in there that records
// the folder it was started in.
std::filesystem::path window_program() {
    if (const char* stand_in = std::getenv("CUEWRIGHT_OPEN_WINDOW"); stand_in && *stand_in) return stand_in;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("cuewright") : self.parent_path() / "cuewright";
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> argument;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_done && (arg == "--help" || arg == "-h")) {
            print_help();
            return 0;
        }
        if (!options_done && arg == "--version") {
            std::printf("cuewright-open %s\n%s", kVersion, kCopyrightNotice);
            return 0;
        }
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option " + std::string(arg));
        } else if (argument) {
            return usage_error("give one file or folder, not more");
        } else {
            argument = std::filesystem::path(arg);
        }
    }

    std::filesystem::path folder;
    try {
        folder = prepare_working_folder(argument);
    } catch (const std::exception& failure) {
        report(failure.what());
        return kFailed;
    }
    if (::chdir(folder.c_str()) != 0) {
        report(
            file_error("Cannot enter", folder.filename().string(), folder.parent_path(), errno, "").what());
        return kFailed;
    }

    const auto window = window_program();
    char name[] = "cuewright";
    char* window_argv[] = {name, nullptr};
    // A bare name is looked up on PATH; a path is started as it is.
    ::execvp(window.c_str(), window_argv);
    report("Cannot start the Cuewright window " + window.string() + ": " + std::strerror(errno) +
           ". Install Cuewright again, so that cuewright is beside cuewright-open.");
    return kFailed;
}
