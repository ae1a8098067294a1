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

#include "app/film_reading.h"
#include "commands/command.h"
#include "commands/command_line.h"
#include "commands/film_points.h"
#include "core/files/console.h"
#include "core/files/folder_path.h"
#include "core/files/signals.h"
#include "core/messages/failure.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// What a time is, for the help of the commands that take times (synchro).
constexpr std::string_view kTimesHelp =
    "A time is hours:minutes:seconds or minutes:seconds, each field one or more\n"
    "digits, minutes after hours and seconds at most 59, with up to three\n"
    "decimals after \",\" or \".\"; 01:02:03,456, 1:02:03.5, 0:00:08 and 02:03.5 are\n"
    "times, a leading \"-\" one before the start. Synchro writes each time line's\n"
    "times as hh:mm:ss,mmm and keeps what follows the end time; a time that falls\n"
    "before 00:00:00,000 or from 100 hours on is written 00:00:00,000 or\n"
    "99:59:59,999, and a warning on standard error tells how many.\n";

// The options of every command, and the exit status.
constexpr std::string_view kOptionsHelp =
    "  -C DIR, --directory=DIR  work in DIR instead of the current folder\n"
    "  -v, --verbose  say what was done: how many subtitles the command wrote\n"
    "                 and into which files (points: how many it matched)\n"
    "  -h, --help     this help; after a command, that command's help\n"
    "  --version      the version and the licence\n"
    "  --             end of the options: all that follows is the command and\n"
    "                 its texts, even a text that starts with - (a time such as\n"
    "                 -0:00:02 needs no --)\n"
    "Options may come before or after the command.\n"
    "\n"
    "Exit status: 0 done, 1 the command failed (the reason is on standard\n"
    "error), 2 the command line is wrong. A warning on standard error, starting\n"
    "\"cuewright-cli: warning: \", tells of what the user must know although the\n"
    "command was done (exit status 0).\n";

// help2man keeps the line breaks of the examples (the manual page's include
// file sets them unfilled); each line fits a manual page's 80 columns.
constexpr std::string_view kExamples =
    "Examples:\n"
    "  cuewright-cli -C ep1 format\n"
    "  (translate ep1/subtitle.txt line by line)\n"
    "  cuewright-cli -C ep1 build\n"
    "  cuewright-cli -C ep1 synchro 0:00:10 00:00:12,000 1:00:00 01:00:05,000\n"
    "  (the subtitle at 00:00:12,000 in the file really starts at 10 seconds,\n"
    "  the one at 01:00:05,000 at one hour: scale 0.9991651, offset\n"
    "  -1.99008335000008, and \"0:10:00 --> 0:10:02,5 X1:100 X2:600\" becomes\n"
    "  \"00:09:57,509 --> 00:10:00,007 X1:100 X2:600\")\n";

void print_help() {
    write_message(stdout, usage_text(commands()) +
                              "\n"
                              "Runs one of Cuewright's commands on the working files of a folder.\n"
                              "\n" +
                              commands_help(commands()) + "\n" + std::string(kTimesHelp) + "\n" +
                              std::string(kOptionsHelp) + "\n" + std::string(kExamples));
}

// `cuewright-cli COMMAND --help`: that command's usage, what it does, and
// the options every command takes.
void print_command_help(const Command& command) {
    write_message(stdout, "Usage: " + usage_line(command) + "\n\n" + commands_help({command}) + "\n" +
                              (command.operands.empty() ? "" : std::string(kTimesHelp) + "\n") +
                              std::string(kOptionsHelp));
}

// Every warning of a completed command passes here, so that each starts
// alike and can be told from a failure.
void warn(const std::string& text) {
    write_message(stderr, "cuewright-cli: warning: " + text + "\n");
}

// Why what was printed could not all reach standard output; empty when it
// did.
std::string standard_output_error() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
    return errno ? std::strerror(errno) : "write error";
}

int usage_error(const std::string& what) {
    write_message(stderr,
                  "cuewright-cli: " + what + "\n" + usage_text(commands()) + "Try 'cuewright-cli --help'.\n");
    return kUsageError;
}

int run(const Invocation& call) {
    const Command& command = *call.command;
    const auto [folder, folder_notice] = resolve_folder(call.folder);
    if (!folder_notice.empty()) warn(folder_notice);
    const CommandCall run_call{folder, call.operands, call.options, false};
    WorkState state;
    CommandOutcome outcome;
    try {
        outcome = command.run(state, run_call);
    } catch (const std::bad_alloc&) {
        throw out_of_memory(command, run_call.folder);
    }
    if (!outcome.notice.empty()) warn(outcome.notice.text());
    // A command's result goes to standard output alone, so that $(...) gets
    // only it; its line for -v then goes to standard error.
    write_message(stdout, outcome.output);
    if (call.verbose) write_message(outcome.output.empty() ? stdout : stderr, outcome.summary + "\n");
    // The work is done and cannot be undone; what the user asked to be told
    // of it must still reach them, or they must be told it did not.
    if (const std::string why = standard_output_error(); !why.empty()) {
        write_message(stderr, "cuewright-cli: " + command.title +
                                  " done, but the report could not be written to standard output: " + why +
                                  "\n");
        std::clearerr(stdout);  // told once
        return kFailed;
    }
    return 0;
}

// What was printed must reach standard output, as with other command-line
// tools: a full disk or a closed output is a failure.
int flush_standard_output(int status) {
    const std::string why = standard_output_error();
    if (why.empty()) return status;
    write_message(stderr, "cuewright-cli: cannot write to standard output: " + why + "\n");
    return kFailed;
}

int parse_and_run(int argc, char** argv) {
    Invocation call;
    if (const std::string wrong = parse_command_line(utf8_arguments(argc, argv), commands(), call);
        !wrong.empty())
        return usage_error(wrong);
    if (call.help) {
        call.command == nullptr ? print_help() : print_command_help(*call.command);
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
    set_film_speech_reading(read_speech_for_command_line);
    int status = kFailed;
    try {
        status = parse_and_run(argc, argv);
    } catch (const std::bad_alloc&) {
        write_message(stderr, "cuewright-cli: out of memory\n");
    }
    return flush_standard_output(status);
}
