#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cuewright {

// The command line of cuewright and cuewright-open: [--ask] [FILE | FOLDER],
// or --help or --version alone; "--" ends the options. `window` accepts the
// window's own options too.
struct LaunchArguments {
    bool help = false;
    bool version = false;
    // With nothing given, ask for a subtitle file (the menu entry's start).
    bool ask = false;
    std::optional<std::filesystem::path> target;
    // The window's own option, --player-socket PATH (or =PATH): the socket of
    // an mpv the user runs. Only the window accepts it.
    std::string player_socket;
    // A wrong command line, worded to follow "PROGRAM: "; empty when right.
    std::string error;
};

LaunchArguments parse_launch_arguments(int argc, char** argv, bool window = false);

// The lines of both programs' help that tell what each argument opens.
extern const char* const kWorkingFolderHelp;

}  // namespace cuewright
