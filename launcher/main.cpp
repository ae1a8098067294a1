// cuewright-open: starts the window in the working folder for a subtitle file
// or a folder. The desktop entry, "Open with" and the terminal come here; the
// menu entry's start, with no file, asks for one.

#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "launcher/enter_working_folder.h"
#include "launcher/file_choice.h"
#include "launcher/launch_arguments.h"
#include "launcher/launch_report.h"
#include "launcher/no_display_exit.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = "usage: cuewright-open [--ask] [FILE | FOLDER]\n";

void print_help() {
    std::fputs(kUsage, stdout);
    std::fputs("\nStarts the Cuewright window in the working folder for FILE or FOLDER:\n", stdout);
    std::fputs(kWorkingFolderHelp, stdout);
    std::fputs("\n"
               "When FILE.srt changed after its copy in FILE.cuewright was made, the window\n"
               "opens on the copy and a notice tells how to start again from FILE.srt.\n"
               "\n"
               "Exit status: 1 when the window could not be started (the reason is on\n"
               "standard error, and in a message box when there is no terminal),\n"
               "2 when the command line is wrong; 0 when the file dialog was cancelled.\n",
               stdout);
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

// The file the user picks; the application that showed the dialog is gone
// before the window starts.
std::optional<std::filesystem::path> ask(int argc, char** argv) {
    std::optional<QApplication> app;
    {
        const NoDisplayExit no_display(
            "cuewright-open: no display to show the file dialog on; give the subtitle file or the folder "
            "on the command line");
        app.emplace(argc, argv);
    }
    return ask_for_subtitle_file();
}

}  // namespace

int main(int argc, char** argv) {
    auto arguments = parse_launch_arguments(argc, argv);
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "cuewright-open: %s\n%s", arguments.error.c_str(), kUsage);
        return kUsageError;
    }
    if (arguments.help) {
        print_help();
        return 0;
    }
    if (arguments.version) {
        std::printf("cuewright-open %s\n%s", kVersion, kCopyrightNotice);
        return 0;
    }
    if (arguments.ask && !arguments.target) {
        arguments.target = ask(argc, argv);
        if (!arguments.target) return 0;
    }
    if (!enter_working_folder(arguments.target)) return kFailed;

    const auto window = window_program();
    char name[] = "cuewright";
    char* window_argv[] = {name, nullptr};
    // A bare name is looked up on PATH; a path is started as it is.
    ::execvp(window.c_str(), window_argv);
    report(DesktopMessageKind::Failure,
           "Cannot start the Cuewright window " + window.string() + ": " + std::strerror(errno) +
               ". Install Cuewright again, so that cuewright is beside cuewright-open.");
    return kFailed;
}
