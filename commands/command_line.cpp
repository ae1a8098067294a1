/*
 * Turns the program's arguments into an Invocation, and writes the usage and help texts from the
 * same command table, so that a new row reaches both. Parsing has two stages, because options may
 * stand before the command they belong to: the loop first sorts arguments into options and
 * operands, then the first operand names the command and the rest is checked against it. An error
 * is returned as text and leaves `call` partly filled; an empty string means success.
 */
#include "commands/command_line.h"

#include <algorithm>
#include <string_view>

#include "core/files/console.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

// The option of that name among every command's, or nullptr.
const CommandOption* find_option(const std::vector<Command>& table, std::string_view name) {
    // Commands may share an option name, as synchro and points share --film, and the first one
    // found is returned. The parser uses only its value word for a message, so shared names should
    // have the same one.
    for (const Command& command : table)
        for (const CommandOption& option : command.options)
            if (option.name == name) return &option;
    return nullptr;
}

bool has_option(const Command& command, std::string_view name) {
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const CommandOption& option) { return option.name == name; });
}

constexpr std::string_view kDirectoryEquals = "--directory=";

// Where the text beside a command's name starts in --help, and where that
// of one of its options starts, under the option.
constexpr std::string_view kIndent = "           ";
constexpr std::string_view kOptionIndent = "               ";

// `text` with its lines after the first set at `indent`.
std::string indented(std::string_view text, std::string_view indent) {
    // A newline at the end of `text` would leave a stray indent behind it, so the help texts end
    // without one and commands_help() adds it.
    std::string lines;
    for (const char c : text) {
        lines += c;
        if (c == '\n') lines += indent;
    }
    return lines;
}

}  // namespace

std::string parse_command_line(const std::vector<std::string>& args, const std::vector<Command>& table,
                               Invocation& call) {
    std::vector<std::string> operands;
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // No option starts with a digit: "-0:00:02" is a time before the start.
        const bool operand = arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9');
        // Arguments shorter than two characters, "" and "-", are operands too. After "--"
        // everything is, even a second "--".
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
        } else if (arg == "-C" || arg == "--directory") {
            // The next argument is taken whatever it looks like: "-C -v" names the folder "-v".
            if (++i == args.size() || args[i].empty()) return std::string(arg) + " needs a folder";
            call.folder = path_from_utf8(args[i]);
        } else if (arg.starts_with("-C") || arg.starts_with(kDirectoryEquals)) {
            // The folder attached, as "-Cfilms/ep1" or "--directory=films/ep1".
            const std::string_view folder = arg.substr(arg[1] == 'C' ? 2 : kDirectoryEquals.size());
            if (folder.empty()) return "--directory needs a folder";
            call.folder = path_from_utf8(folder);
        } else {
            // Without "=" the search gives npos and substr() keeps the whole argument, so `name`
            // is right in both forms. Only the first "=" splits: "--film=a=b" has the value "a=b".
            const std::size_t equals = arg.find('=');
            const std::string_view name = arg.substr(0, equals);
            const CommandOption* option = find_option(table, name);
            if (option == nullptr) return "unknown option " + std::string(arg);
            std::string value;
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (++i < args.size()) {
                value = args[i];
            }
            // An option at the end of the line leaves `value` empty, so it is refused here just
            // like "--film=".
            if (value.empty()) return std::string(name) + " needs a " + option->value;
            call.options.emplace_back(name, std::move(value));
        }
    }
    if (call.version || (call.help && operands.empty())) return {};

    if (operands.empty()) return "no command given" + quoting_hint(args);
    call.command = find_command(table, operands.front());
    if (call.command == nullptr) return "unknown command " + operands.front();
    // The help of a command that exists, before its operands and options are checked.
    if (call.help) return {};
    const Command& command = *call.command;
    // The loop accepted the options of every command, so "build --fps 24:25" gets this far and is
    // refused here.
    for (const auto& [name, value] : call.options)
        if (!has_option(command, name)) return command.name + " has no option " + name;
    // The first operand is the command's name and is left out: synchro with its four times has
    // five operands here and passes on four.
    call.operands.assign(operands.begin() + 1, operands.end());
    const auto& counts = command.operand_counts;
    if (std::find(counts.begin(), counts.end(), call.operands.size()) == counts.end())
        return command.operand_rule.empty() ? command.name + " takes no arguments" : command.operand_rule;
    return {};
}

std::string usage_line(const Command& command) {
    std::string usage = "cuewright-cli [-C DIR] [-v] " + command.name;
    for (const CommandOption& option : command.options)
        usage += " [" + option.name + " " + option.value + "]";
    if (!command.operands.empty()) usage += " " + command.operands;
    return usage;
}

std::string usage_text(const std::vector<Command>& table) {
    std::string usage;
    for (const Command& command : table)
        usage += (usage.empty() ? "Usage: " : "  or:  ") + usage_line(command) + '\n';
    usage += "  or:  cuewright-cli --help | --version\n";
    return usage;
}

std::string commands_help(const std::vector<Command>& table) {
    std::string help;
    for (const Command& command : table) {
        std::string name = "  " + command.name;
        // Pads the name to the help column, or by one space if it is too long, so that name and
        // text never touch: "  format" grows from 8 characters to the width of kIndent.
        name.resize(std::max(name.size() + 1, kIndent.size()), ' ');
        help += name + indented(command.help, kIndent) + '\n';
        for (const CommandOption& option : command.options)
            help += std::string(kIndent) + option.name + " " + option.value + '\n' +
                    std::string(kOptionIndent) + indented(option.help, kOptionIndent) + '\n';
    }
    return help;
}

}  // namespace cuewright
