// cuewright-cli: the batch front end. Runs one command on a fresh work state,
// as the window's first click after start would.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "commands/too_large.h"
#include "core/files/console.h"
#include "core/files/file_names.h"
#include "core/files/folder_path.h"
#include "core/files/signals.h"
#include "core/messages/failure.h"
#include "core/subtitles/work_state.h"
#include "core/text/paths.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// In the layout help2man turns into the manual page's synopsis.
constexpr const char* kUsage =
    "Usage: cuewright-cli [-C DIR] [-v] format\n"
    "  or:  cuewright-cli [-C DIR] [-v] build\n"
    "  or:  cuewright-cli [-C DIR] [-v] synchro [REAL_START FILE_START REAL_END FILE_END]\n"
    "  or:  cuewright-cli --help | --version\n";

void print_help() {
    write_message(stdout,
                  std::string(kUsage) +
                      "\n"
                      "Runs one of Cuewright's commands on the working files of a folder.\n"
                      "\n"
                      "  format   split subtitle.srt into subtitle.txt (the text of each subtitle\n"
                      "           on one line) and subtitle.dat (the time line of each subtitle)\n"
                      "  build    join subtitle.txt and subtitle.dat into a newly numbered\n"
                      "           sous-titres.srt\n"
                      "  synchro  re-time sous-titres.srt into " +
                      kTitresDureeSrt +
                      " by the straight line\n"
                      "           through two sync points, each the real time at which a subtitle\n"
                      "           should fall and its time in the file, given in this order:\n"
                      "             REAL_START  real time of the first sync point    (Start Real)\n"
                      "             FILE_START  its time in sous-titres.srt           (Start File)\n"
                      "             REAL_END    real time of the second sync point   (End Real)\n"
                      "             FILE_END    its time in sous-titres.srt           (End File)\n"
                      "           Messages name them by the window's boxes, in brackets. Without\n"
                      "           them: 00:00:00,000 00:00:00,000 01:00:00,000 01:00:00,000, which\n"
                      "           leaves the times as they are.\n"
                      "\n"
                      "A time is hours:minutes:seconds: one or more digits of hours, one or two\n"
                      "of minutes and of seconds, and up to three decimals after \",\" or \".\";\n"
                      "01:02:03,456, 1:02:03.5 and 0:00:08 are times, a leading \"-\" one before\n"
                      "the start. Synchro writes each time line's times as hh:mm:ss,mmm and keeps\n"
                      "what follows the end time; a time that falls before 00:00:00,000 or from\n"
                      "100 hours on is written 00:00:00,000 or 99:59:59,999, and a warning on\n"
                      "standard error tells how many.\n"
                      "\n"
                      "  -C DIR   work in DIR instead of the current folder\n"
                      "  -v       print one line of what was done\n"
                      "  --       end of the options: all that follows is the command and its\n"
                      "           texts, even a text that starts with - (a time such as\n"
                      "           -0:00:02 needs no --)\n"
                      "Options may come before or after the command.\n"
                      "\n"
                      "Exit status: 0 done, 1 the command failed (the reason is on standard\n"
                      "error), 2 the command line is wrong.\n"
                      "\n"
                      "Example:\n"
                      "  cuewright-cli -C films/ep1 format\n"
                      "  (translate films/ep1/subtitle.txt line by line)\n"
                      "  cuewright-cli -C films/ep1 build\n"
                      "  cuewright-cli -C films/ep1 synchro 0:00:10 00:00:12,000 1:00:00 01:00:05,000\n"
                      "  (the subtitle at 00:00:12,000 in the file really starts at 10 seconds,\n"
                      "  the one at 01:00:05,000 at one hour: scale 0.9991651, offset\n"
                      "  -1.99008335000008, and \"0:10:00 --> 0:10:02,5 X1:100 X2:600\" becomes\n"
                      "  \"00:09:57,509 --> 00:10:00,007 X1:100 X2:600\")\n");
}

int usage_error(const std::string& what) {
    write_message(stderr, "cuewright-cli: " + what + "\n" + kUsage);
    return kUsageError;
}

struct Invocation {
    std::filesystem::path folder = ".";
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> arguments;
};

// Reads the command line into `call`: options before or after the command,
// "--" ending them. Returns what is wrong with it, or nothing.
std::string parse(const std::vector<std::string>& args, Invocation& call) {
    std::vector<std::string> operands;
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // No option starts with a digit: "-0:00:02" is a time before the start.
        const bool operand = arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9');
        if (!options || operand) {
            operands.emplace_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "--help" || arg == "-h") {
            call.help = true;
        } else if (arg == "--version") {
            call.version = true;
        } else if (arg == "-v" || arg == "--verbose") {
            call.verbose = true;
        } else if (arg == "-C") {
            if (++i == args.size() || args[i].empty()) return "-C needs a folder";
            call.folder = path_from_utf8(args[i]);
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    if (call.help || call.version) return {};

    if (operands.empty()) return "no command given" + quoting_hint(args);
    call.command = operands.front();
    call.arguments.assign(operands.begin() + 1, operands.end());
    if (call.command != "format" && call.command != "build" && call.command != "synchro")
        return "unknown command " + call.command;
    const bool synchro = call.command == "synchro";
    if (!call.arguments.empty() && !(synchro && call.arguments.size() == 4))
        return synchro ? "synchro takes no sync texts or all four" : call.command + " takes no arguments";
    return {};
}

int run(const Invocation& call) {
    const auto [folder, notice] = resolve_folder(call.folder);
    if (!notice.empty()) write_message(stderr, "cuewright-cli: " + notice + "\n");
    WorkState state;
    if (call.command == "format") {
        FormatResult result;
        try {
            result = format_command(folder);
        } catch (const std::bad_alloc&) {
            throw format_too_large(folder);
        }
        if (!result.warning.empty()) write_message(stderr, result.warning + "\n");
        if (call.verbose)
            write_message(stdout, "format: " + std::to_string(result.subtitles) + " subtitles -> " +
                                      kSubtitleTxt + ", " + kSubtitleDat + "\n");
    } else if (call.command == "build") {
        BuildResult result;
        try {
            result = build_command(folder);
        } catch (const std::bad_alloc&) {
            throw build_too_large(folder);
        }
        if (!result.warning.empty()) write_message(stderr, result.warning + "\n");
        if (call.verbose)
            write_message(stdout, "build: " + std::to_string(result.entries) + " entries -> " +
                                      kSousTitresSrt + "\n");
    } else {
        SyncTexts texts = start_sync_texts();
        if (call.arguments.size() == 4)
            texts = {call.arguments[0], call.arguments[1], call.arguments[2], call.arguments[3]};
        SynchroResult result;
        try {
            result = synchro_command(state, folder, texts);
        } catch (const std::bad_alloc&) {
            throw synchro_too_large(folder);
        }
        if (!result.warning.empty()) write_message(stderr, result.warning + "\n");
        if (call.verbose)
            write_message(stdout,
                          "synchro: scale " + state.Scale_Text + ", offset " + state.Offset_Text + "\n");
    }
    return 0;
}

// What was printed must reach standard output, as with other command-line
// tools: a full disk or a closed output is a failure.
int flush_standard_output(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    write_message(stderr, std::string("cuewright-cli: cannot write to standard output: ") +
                              (errno ? std::strerror(errno) : "write error") + "\n");
    return kFailed;
}

int parse_and_run(int argc, char** argv) {
    Invocation call;
    if (const std::string wrong = parse(utf8_arguments(argc, argv), call); !wrong.empty())
        return usage_error(wrong);
    if (call.help) {
        print_help();
        return 0;
    }
    if (call.version) {
        write_message(stdout, std::string("cuewright-cli ") + kVersion + "\n" + kCopyrightNotice);
        return 0;
    }

    try {
        return run(call);
    } catch (const std::exception& failure) {
        write_message(stderr, std::string("cuewright-cli: ") + failure.what() + "\n");
        return kFailed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    keep_standard_streams_taken();
    remove_temporaries_on_signals();
    int status = kFailed;
    try {
        status = parse_and_run(argc, argv);
    } catch (const std::bad_alloc&) {
        write_message(stderr, "cuewright-cli: out of memory\n");
    }
    return flush_standard_output(status);
}
