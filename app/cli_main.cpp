// cuewright-cli: the batch front end. Runs one command on a fresh work state,
// as the window's first click after start would.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/failure.h"
#include "core/file_names.h"
#include "core/work_state.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: cuewright-cli [-C DIR] [-v] format\n"
    "       cuewright-cli [-C DIR] [-v] build\n"
    "       cuewright-cli [-C DIR] [-v] synchro [REAL_START FILE_START REAL_END FILE_END]\n"
    "       cuewright-cli --help | --version\n";

void print_help() {
    std::fputs(kUsage, stdout);
    std::printf(
        "\n"
        "Runs one of Cuewright's commands on the working files of a folder.\n"
        "\n"
        "  format   split subtitle.srt into subtitle.txt (the text of each subtitle\n"
        "           on one line) and subtitle.dat (the time line of each subtitle)\n"
        "  build    join subtitle.txt and subtitle.dat into a newly numbered\n"
        "           sous-titres.srt\n"
        "  synchro  re-time sous-titres.srt into %s through two sync points:\n"
        "           a time in the file and the real time it should fall at, for a\n"
        "           first and a second subtitle (timecodes hh:mm:ss,mmm). Without\n"
        "           them: 00:00:00,000 00:00:00,000 01:00:00,000 01:00:00,000,\n"
        "           which leaves the times as they are.\n"
        "\n"
        "  -C DIR   work in DIR instead of the current folder\n"
        "  -v       print one line of what was done\n"
        "\n"
        "Exit status: 0 done, 1 the command failed (the reason is on standard\n"
        "error), 2 the command line is wrong.\n"
        "\n"
        "Example:\n"
        "  cuewright-cli -C films/ep1 format\n"
        "  (translate films/ep1/subtitle.txt line by line)\n"
        "  cuewright-cli -C films/ep1 build\n"
        "  cuewright-cli -C films/ep1 synchro 00:00:10,000 00:00:12,000 01:00:00,000 01:00:05,000\n",
        kTitresDureeSrt);
}

int usage_error(const std::string& what) {
    std::fprintf(stderr, "cuewright-cli: %s\n%s", what.c_str(), kUsage);
    return kUsageError;
}

struct Invocation {
    std::filesystem::path folder = ".";
    bool verbose = false;
    std::string command;
    std::vector<std::string> arguments;
};

// The folder as messages name it: absolute, without "." parts or a trailing
// separator.
std::filesystem::path working_folder(const std::filesystem::path& given) {
    auto folder = std::filesystem::absolute(given).lexically_normal();
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    return folder;
}

int run(const Invocation& call) {
    const auto folder = working_folder(call.folder);
    WorkState state;
    if (call.command == "format") {
        const auto result = format_command(state, folder);
        if (!result.warning.empty()) std::fprintf(stderr, "%s\n", result.warning.c_str());
        if (call.verbose)
            std::printf("format: %zu subtitles -> %s, %s\n", result.subtitles, kSubtitleTxt, kSubtitleDat);
    } else if (call.command == "build") {
        const auto result = build_command(state, folder);
        if (!result.warning.empty()) std::fprintf(stderr, "%s\n", result.warning.c_str());
        if (call.verbose) std::printf("build: %zu entries -> %s\n", result.entries, kSousTitresSrt);
    } else {
        SyncTexts texts = start_sync_texts();
        if (call.arguments.size() == 4)
            texts = {call.arguments[0], call.arguments[1], call.arguments[2], call.arguments[3]};
        synchro_command(state, folder, texts);
        if (call.verbose)
            std::printf("synchro: scale %s, offset %s\n", state.Scale_Text.c_str(), state.Offset_Text.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Invocation call;
    int i = 1;
    for (; i < argc && call.command.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            print_help();
            return 0;
        }
        if (arg == "--version") {
            std::printf("cuewright-cli %s\n", kVersion);
            return 0;
        }
        if (arg == "-v" || arg == "--verbose") {
            call.verbose = true;
        } else if (arg == "-C") {
            if (++i == argc) return usage_error("-C needs a folder");
            call.folder = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage_error("unknown option " + std::string(arg));
        } else {
            call.command = arg;
        }
    }
    call.arguments.assign(argv + i, argv + argc);

    if (call.command.empty()) return usage_error("no command given");
    if (call.command != "format" && call.command != "build" && call.command != "synchro")
        return usage_error("unknown command " + call.command);
    const bool synchro = call.command == "synchro";
    if (!call.arguments.empty() && !(synchro && call.arguments.size() == 4))
        return usage_error(synchro ? "synchro takes no sync texts or all four"
                                   : call.command + " takes no arguments");

    try {
        return run(call);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return kFailed;
    }
}
