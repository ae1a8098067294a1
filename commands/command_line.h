#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command.h"

namespace cuewright {

// What the command line asks for.
struct Invocation {
    std::filesystem::path folder = ".";
    bool verbose = false;
    bool help = false;
    bool version = false;
    const Command* command = nullptr;
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;  // the command's own, as given
};

// Reads `args` (the program's name first) into `call` against the commands
// of `table`: options before or after the command, "--" ending them, a
// command's own options as "--name VALUE" or "--name=VALUE"; the folder as
// "-C DIR", "-CDIR", "--directory DIR" or "--directory=DIR". With --help and
// a command, `call.command` is that command, whose help is asked for. Returns
// what is wrong with the command line, or nothing.
std::string parse_command_line(const std::vector<std::string>& args, const std::vector<Command>& table,
                               Invocation& call);

// The usage lines, in the layout help2man turns into the manual page's
// synopsis (usage_line is one command's, without "Usage: "), and the
// commands' part of --help.
std::string usage_line(const Command& command);
std::string usage_text(const std::vector<Command>& table);
std::string commands_help(const std::vector<Command>& table);

}  // namespace cuewright
