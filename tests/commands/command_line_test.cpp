/*
 * Checks how argument lists become an Invocation, and the wording of the usage, help and
 * out-of-memory texts. Parsing, usage and help run on a table derived from commands() with options
 * set here, so the expected texts depend on both. A parse case ends either in an error, where the
 * message alone is compared, or in a command whose name, operands and options are compared as
 * well. The out-of-memory test takes its commands from command_named instead.
 */
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/command.h"
#include "test_support.h"

namespace cuewright {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// The program's commands with options of their own, as a command that takes
// files and one that takes a pair of numbers would have them.
std::vector<Command> table_with_options() {
    std::vector<Command> table = commands();
    // Drops any points command already in the list, so that the table holds just the one built
    // below.
    std::erase_if(table, [](const Command& command) { return command.name == "points"; });
    // The copy brings along what is not set here: the tests expect points to have Build's
    // description and, like it, to take no operands.
    Command points = command_named("build");
    points.name = "points";
    points.title = "Points";
    points.options = {{"--reference", "FILE", "a subtitle file in time with the film"},
                      {"--film", "FILM", "the film itself"}};
    // Added last, which the usage test relies on: it expects the --help line right after points.
    table.push_back(points);
    // Replaces synchro's options rather than adding to them. The line break in the text lets the
    // help test check how a second line is indented.
    for (Command& command : table)
        if (command.name == "synchro")
            command.options = {{"--fps", "OLD:NEW", "from one frame rate to another,\n23.976:25 for one"}};
    return table;
}

// When wrong is not empty the test stops after comparing it, so error cases leave the remaining
// fields empty.
struct Case {
    const char* name;
    std::vector<std::string> args;  // after the program's name
    std::string wrong;              // what the parser says, empty when all is right
    std::string command;
    std::vector<std::string> operands;
    Options options;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, TakesEachCommandWithItsOwnOptions) {
    const Case& c = GetParam();
    std::vector<std::string> args{"cuewright-cli"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Held in a local because call.command is a pointer that is still read after the parse.
    const std::vector<Command> table = table_with_options();
    Invocation call;
    EXPECT_EQ(parse_command_line(args, table, call), c.wrong);
    if (!c.wrong.empty()) return;
    // An ASSERT, not an EXPECT, as the next line dereferences the pointer.
    ASSERT_NE(call.command, nullptr);
    EXPECT_EQ(call.command->name, c.command);
    EXPECT_EQ(call.operands, c.operands);
    EXPECT_EQ(call.options, c.options);
}

// Operands are expected exactly as typed: 0:00:10 does not become 00:00:10,000.
const std::vector<std::string> kTimes{"0:00:10", "00:00:12,000", "1:00:00", "01:00:05,000"};

// An option may stand before its command, as in --film=a b.mkv points, and the word after an
// option is its value even if it starts with a dash. After -- everything is an operand, so --fps 1
// 2 3 makes up the four that synchro takes. An option that another command has gets a different
// message from one that no command has, and --help wins over a wrong number of operands.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        Case{"Plain", {"format"}, "", "format", {}, {}},
        Case{"OptionWithValue",
             {"points", "--reference", "en.srt"},
             "",
             "points",
             {},
             {{"--reference", "en.srt"}}},
        Case{"OptionWithEquals", {"--film=a b.mkv", "points"}, "", "points", {}, {{"--film", "a b.mkv"}}},
        Case{"TwoOptionsInOrder",
             {"points", "--film", "f.mkv", "--reference", "r.srt"},
             "",
             "points",
             {},
             {{"--film", "f.mkv"}, {"--reference", "r.srt"}}},
        Case{"ValueThatLooksLikeAnOption",
             {"points", "--reference", "-x.srt"},
             "",
             "points",
             {},
             {{"--reference", "-x.srt"}}},
        Case{"OptionBesideOperands",
             {"synchro", "--fps", "23.976:25", "0:00:10", "00:00:12,000", "1:00:00", "01:00:05,000"},
             "",
             "synchro",
             kTimes,
             {{"--fps", "23.976:25"}}},
        Case{"OptionAfterTheEnd",
             {"synchro", "--", "--fps", "1", "2", "3"},
             "",
             "synchro",
             {"--fps", "1", "2", "3"},
             {}},
        Case{"OptionOfAnotherCommand",
             {"format", "--reference", "r.srt"},
             "format has no option --reference",
             "",
             {},
             {}},
        Case{"OptionOfNoCommand", {"points", "--frames=3"}, "unknown option --frames=3", "", {}, {}},
        Case{"OptionWithoutValue", {"points", "--reference"}, "--reference needs a FILE", "", {}, {}},
        Case{"OptionWithEmptyValue", {"points", "--film="}, "--film needs a FILM", "", {}, {}},
        Case{"OperandsNotTaken", {"points", "x"}, "points takes no arguments", "", {}, {}},
        Case{"SomeSyncTexts", {"synchro", "1", "2"}, "synchro takes no sync texts or all four", "", {}, {}},
        Case{"UnknownCommand", {"frob"}, "unknown command frob", "", {}, {}},
        Case{"HelpOfACommandWhateverElseIsWrong", {"synchro", "1", "--help"}, "", "synchro", {}, {}}),
    testing::CaseName());

TEST(CommandLine, ShowsTheCommandsOptionsInUsageAndHelp) {
    const std::vector<Command> table = table_with_options();
    const std::string usage = usage_text(table);
    EXPECT_NE(usage.find("\n  or:  cuewright-cli [-C DIR] [-v] synchro [--fps OLD:NEW] "
                         "[REAL_START FILE_START REAL_END FILE_END]\n"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("\n  or:  cuewright-cli [-C DIR] [-v] points [--reference FILE] [--film FILM]\n"
                         "  or:  cuewright-cli --help | --version\n"),
              std::string::npos)
        << usage;
    const std::string help = commands_help(table);
    // Descriptions start in column 11, after two spaces, the name and padding; an option's own
    // text is indented by 4 more, to 15.
    EXPECT_NE(help.find("\n  points   join subtitle.txt and subtitle.dat into a newly numbered\n"
                        "           sous-titres.srt\n"
                        "           --reference FILE\n"
                        "               a subtitle file in time with the film\n"
                        "           --film FILM\n"
                        "               the film itself\n"),
              std::string::npos)
        << help;
    // The second line of the option's text gets the same 15 spaces as the first.
    EXPECT_NE(help.find("leaves the times as they are.\n"
                        "           --fps OLD:NEW\n"
                        "               from one frame rate to another,\n"
                        "               23.976:25 for one\n"),
              std::string::npos)
        << help;
}

TEST(OutOfMemory, NamesTheInputsAndTheFolderWhenKnown) {
    const testing::TempFolder folder;
    EXPECT_EQ(
        out_of_memory(command_named("build"), folder.path()).what(),
        "Build ran out of memory: subtitle.txt with subtitle.dat in " + folder.path().string() +
            " is too large to build from. Nothing was written. Split the subtitles into smaller files, or "
            "check that the input is a subtitle file and not some other kind.");
    // The folder must be a message part of its own kind, not merely text inside the sentence.
    EXPECT_EQ(out_of_memory(command_named("build"), folder.path()).parts()[1].kind, MessagePart::Kind::Path);
    // Both sides are C strings here, so EXPECT_STREQ is needed; EXPECT_EQ would compare the
    // pointers. With an empty folder path the message names neither files nor a folder.
    EXPECT_STREQ(
        out_of_memory(command_named("synchro"), {}).what(),
        "Synchro ran out of memory and stopped; its output files are as they were. Close other programs "
        "or work on a smaller file, then try again.");
}

}  // namespace
}  // namespace cuewright
