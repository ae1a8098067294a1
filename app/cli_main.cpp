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

#include "commands/command.h"
#include "commands/command_line.h"
#include "core/files/console.h"
#include "core/files/file_error.h"
#include "core/files/signals.h"
#include "core/messages/failure.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

void print_help() {
    std::fputs(usage_text(commands()).c_str(), stdout);
    std::fputs("\n"
               "Runs one of Cuewright's commands on the working files of a folder.\n"
               "\n",
               stdout);
    std::fputs(commands_help(commands()).c_str(), stdout);
    std::fputs("\n"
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
               "  \"00:09:57,509 --> 00:10:00,007 X1:100 X2:600\")\n",
               stdout);
}

int usage_error(const std::string& what) {
    std::fprintf(stderr, "cuewright-cli: %s\n%s", what.c_str(), usage_text(commands()).c_str());
    return kUsageError;
}

// The folder as messages name it: absolute, without "." parts or a trailing
// separator.
std::filesystem::path working_folder(const std::filesystem::path& given) {
    std::error_code error;
    auto folder = std::filesystem::absolute(given, error).lexically_normal();
    if (error) throw working_folder_error(error);
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    return folder;
}

int run(const Invocation& call) {
    const Command& command = *call.command;
    const CommandCall run_call{working_folder(call.folder), call.operands, call.options};
    WorkState state;
    CommandOutcome outcome;
    try {
        outcome = command.run(state, run_call);
    } catch (const std::bad_alloc&) {
        throw out_of_memory(command, run_call.folder);
    }
    if (!outcome.notice.empty()) std::fprintf(stderr, "%s\n", outcome.notice.text().c_str());
    if (call.verbose) std::printf("%s\n", outcome.summary.c_str());
    return 0;
}

// What was printed must reach standard output, as with other command-line
// tools: a full disk or a closed output is a failure.
int flush_standard_output(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "cuewright-cli: cannot write to standard output: %s\n",
                 errno ? std::strerror(errno) : "write error");
    return kFailed;
}

int parse_and_run(int argc, char** argv) {
    Invocation call;
    if (const std::string wrong = parse_command_line(utf8_arguments(argc, argv), commands(), call);
        !wrong.empty())
        return usage_error(wrong);
    if (call.help) {
        print_help();
        return 0;
    }
    if (call.version) {
        std::printf("cuewright-cli %s\n%s", kVersion, kCopyrightNotice);
        return 0;
    }

    try {
        return run(call);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "cuewright-cli: %s\n", failure.what());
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
        std::fputs("cuewright-cli: out of memory\n", stderr);
    }
    return flush_standard_output(status);
}
