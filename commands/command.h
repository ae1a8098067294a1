#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/messages/failure.h"
#include "core/messages/message.h"
#include "core/subtitles/work_state.h"

namespace cuewright {

// An option of one command, such as "--reference FILE".
struct CommandOption {
    std::string name;   // "--reference"
    std::string value;  // what follows it, "FILE"
    std::string help;   // what it does, for --help
};

// What one run of a command is given: the working folder, the operands (for
// Synchro the four sync texts, or none) and the options with their values.
struct CommandCall {
    std::filesystem::path folder;
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;
    // Whether Format fills the work state's tables: the window's browser
    // reads them, the command line shows none and keeps its memory flat.
    bool keep_tables = true;
};

// What a completed run tells: a notice the user must see although the
// command completed (empty when all is well) and one line of what was done,
// for -v.
struct CommandOutcome {
    Message notice;
    std::string summary;
    // What the command prints on standard output whatever -v says (the
    // four times of points); empty for most.
    std::string output;
};

// One command as the command line and the window know it. A new command is
// its own file and one row of commands().
struct Command {
    std::string name;                         // the command line's word, "format"
    std::string title;                        // the window's and the messages' name, "Format"
    std::vector<std::string> inputs;          // the working files it reads
    std::vector<std::string> outputs;         // the working files it writes
    std::string operands;                     // for the usage line, "[REAL_START ...]"; empty for none
    std::vector<std::size_t> operand_counts;  // how many operands it takes, {0} when none
    std::string operand_rule;                 // what is wrong when the count is not one of them
    std::vector<CommandOption> options;
    // For --help: what the command does, in lines that fit beside its name.
    std::string help;
    // For the window's "Go" button: what the command does, its files written
    // %1, %2... (the inputs, then the outputs).
    std::string tooltip;
    // The end of "... is too large to format", for a run out of memory.
    std::string too_large_to;
    // Runs the command; throws Failure (std::bad_alloc when out of memory).
    CommandOutcome (*run)(WorkState& state, const CommandCall& call);
};

// Every command, in the order the help and the window show them.
const std::vector<Command>& commands();

// The command of that name in `table`, or nullptr.
const Command* find_command(const std::vector<Command>& table, std::string_view name);

// The program's own command of that name; it must be one.
const Command& command_named(std::string_view name);

// What a command reports when it ran out of memory (std::bad_alloc): with
// the folder, "Format ran out of memory: subtitle.srt in /home/user/films is
// too large to format. ..."; with an empty one (the folder was not known
// yet), that the command stopped. The outputs are left as they were.
Failure out_of_memory(const Command& command, const std::filesystem::path& folder);

}  // namespace cuewright
