/*
 * Reads the command line in one pass from left to right into a LaunchArguments. The first help,
 * version or error ends the pass, so later arguments are not looked at and fields set earlier stay
 * filled. Callers therefore check error, help and version before they use target.
 */
#include "launcher/launch_arguments.h"

#include <string_view>

namespace cuewright {

namespace {

constexpr std::string_view kPlayerSocket = "--player-socket";

}  // namespace

const char* const kWorkingFolderHelp =
    "  FOLDER          that folder\n"
    "  subtitle.srt    the folder it is in\n"
    "  NAME.srt        the folder NAME.cuewright beside it, made when missing,\n"
    "                  with the file copied in as subtitle.srt when it has none;\n"
    "                  nothing there is overwritten and the file is only read\n"
    "  nothing         the current folder, or with --ask the working folder of\n"
    "                  a subtitle file chosen in a file dialog\n"
    "A file that is not named .srt must hold a SubRip time line near its start.\n";

LaunchArguments parse_launch_arguments(int argc, char** argv, bool window) {
    LaunchArguments arguments;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help and version answer at once, whatever follows them.
        if (!options_done && (arg == "--help" || arg == "-h")) {
            arguments.help = true;
            return arguments;
        }
        if (!options_done && arg == "--version") {
            arguments.version = true;
            return arguments;
        }
        // Without window this test fails and the option ends as an unknown one below. The prefix
        // match also lets in longer words, which the value sorts out: "=/tmp/s" gives "/tmp/s", an
        // empty value takes the next argument, and "s" from "--player-sockets" is an unknown
        // option.
        if (window && !options_done && arg.starts_with(kPlayerSocket)) {
            const auto value = arg.substr(kPlayerSocket.size());
            if (value.starts_with('=')) {
                arguments.player_socket = value.substr(1);
            } else if (value.empty() && i + 1 < argc) {
                // The next argument is taken whatever it looks like, even "--help", and the
                // increment keeps the loop from reading it again.
                arguments.player_socket = argv[++i];
            } else {
                arguments.error = value.empty() ? "--player-socket needs the PATH of a socket"
                                                : "unknown option " + std::string(arg);
                return arguments;
            }
        } else if (!options_done && arg == "--ask") {
            arguments.ask = true;
        } else if (!options_done && arg == "--") {
            // From here on a name such as "-a.srt" is a target.
            options_done = true;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this test and becomes the target.
            arguments.error = "unknown option " + std::string(arg);
            return arguments;
        } else if (arguments.target) {
            arguments.error = "give one file or folder, not more";
            return arguments;
        } else {
            arguments.target = std::filesystem::path(arg);
        }
    }
    return arguments;
}

}  // namespace cuewright
