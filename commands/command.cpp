/*
 * Describes each command as a row of data in one table, with a pointer to the function that runs
 * it. A run function takes what it needs from the call, leaves the work to the command's own
 * module and turns the result into a notice, a summary and text for standard output. Synchro also
 * draws on the work of points: it can find its sync points from a film or a reference file before
 * it re-times. Options are looked up by name in the call, where an empty value means that the
 * option was not given.
 */
#include "commands/command.h"

#include <stdexcept>

#include "commands/build.h"
#include "commands/film_points.h"
#include "commands/format.h"
#include "commands/frame_rate_points.h"
#include "commands/points.h"
#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/matching/map_description.h"
#include "core/text/paths.h"
#include "core/time/retiming.h"
#include "core/time/sync_texts.h"

namespace cuewright {

namespace {

// The line -v prints for a command that writes files: each counts the
// subtitles it wrote, "format: 1,605,687 subtitles -> subtitle.txt, ...".
std::string written(std::string_view command, std::size_t subtitles, std::string_view files) {
    // The line has no newline at its end, because run_synchro() goes on with the scale, the offset
    // and the map.
    return std::string(command) + ": " + count_of(subtitles, "subtitle", "subtitles") + " -> " +
           std::string(files);
}

CommandOutcome run_format(WorkState& state, const CommandCall& call) {
    // Without keep_tables the overload that gets no work state runs, so `state` stays as it was.
    FormatResult result = call.keep_tables ? format_command(state, call.folder) : format_command(call.folder);
    return {std::move(result.warning),
            written("format", result.subtitles, std::string(kSubtitleTxt) + ", " + kSubtitleDat),
            {}};
}

// Build reads only its files: it needs no work state.
CommandOutcome run_build(WorkState&, const CommandCall& call) {
    BuildResult result = build_command(call.folder);
    return {std::move(result.warning), written("build", result.entries, kSousTitresSrt), {}};
}

// The value of the option `name`, or empty.
std::string option_value(const CommandCall& call, std::string_view name) {
    // The first match wins: after "--fps 24:25 --fps 25:24" the value is "24:25". Empty can stand
    // for "not given" because parse_command_line() refuses an option with an empty value.
    for (const auto& [option, value] : call.options)
        if (option == name) return value;
    return {};
}

// The sync points found in the film of --film. As any file the user names,
// the film is taken from the folder the command runs in, not -C DIR.
PointsResult film_points(const CommandCall& call) {
    const std::string film = option_value(call, "--film");
    // The message can speak of points alone, since run_synchro() calls this function only when it
    // has seen a value for --film.
    if (film.empty()) throw Failure("points needs the film: give it with --film FILM.");
    // set_film_speech_reading() must have been called before this, or film_speech_reading() throws
    // std::logic_error, which is not a message for the user.
    return *film_points_command(call.folder, std::filesystem::absolute(path_from_utf8(film)),
                                film_speech_reading());
}

// The cut the points found, if any, as the notice of a completed run.
Message film_notice(std::string warning) {
    return warning.empty() ? Message() : Message(std::move(warning));
}

// The sync points found from the subtitle file of --reference, in time with
// the film; taken from the folder the command runs in, not -C DIR.
PointsResult reference_points(const CommandCall& call) {
    // Unlike film_points(), this does not check that the option is there: a caller must have found
    // --reference first, as both do.
    return points_command(call.folder,
                          std::filesystem::absolute(path_from_utf8(option_value(call, "--reference"))));
}

// The four times on standard output for synchro; the summary for -v.
CommandOutcome run_points(WorkState&, const CommandCall& call) {
    const bool reference = !option_value(call, "--reference").empty();
    if (reference && !option_value(call, "--film").empty())
        throw Failure("points takes --reference FILE or --film FILM, not both.");
    SyncTexts texts;
    std::string warning;
    std::string summary;
    if (reference) {
        PointsResult points = reference_points(call);
        texts = points.texts;
        warning = std::move(points.warning);
        summary = std::move(points.summary);
    } else {
        // This branch also takes a call with neither option: film_points() then throws and asks
        // for --film.
        PointsResult points = film_points(call);
        texts = points.texts;
        warning = std::move(points.warning);
        summary = std::move(points.summary);
    }
    // The times come in the order of synchro's operands, the real time before the file time of
    // each point, so the line can be given to synchro unchanged.
    return {film_notice(std::move(warning)), "points: " + summary,
            texts.real_start + " " + texts.file_start + " " + texts.real_end + " " + texts.file_end + "\n"};
}

// Chooses one source for the two sync points, then re-times through them. The sources are the four
// operands, --film, --reference and --fps; with none of them the texts of start_sync_texts() stay
// in force.
CommandOutcome run_synchro(WorkState& state, const CommandCall& call) {
    SyncTexts texts = start_sync_texts();
    std::string found;  // the summary and the warning of --film's points
    Message notice_of_film;
    if (!option_value(call, "--film").empty()) {
        if (!call.operands.empty())
            throw Failure("synchro --film takes no sync texts: it finds them in the film.");
        PointsResult points = film_points(call);
        texts = points.texts;
        found = "points: " + points.summary + "\n";
        notice_of_film = film_notice(std::move(points.warning));
    }
    const std::string reference = option_value(call, "--reference");
    const std::string fps = option_value(call, "--fps");
    // --film needs no place in this test, since its branch above has already refused operands.
    if (!call.operands.empty() && !(reference.empty() && fps.empty()))
        throw Failure("synchro takes either the four sync texts, --reference FILE or --fps OLD:NEW.");
    // Each term is a bool that counts as 0 or 1: --reference with --fps gives 2 and is refused. At
    // this point only the --film branch can have filled `found`, so it stands for that option; the
    // --reference branch fills it later, after this check.
    if (!reference.empty() + !fps.empty() + !found.empty() > 1)
        throw Failure("synchro takes one of --reference FILE, --fps OLD:NEW and --film FILM.");
    // The command line lets through 0 or 4 operands. They come as REAL_START FILE_START REAL_END
    // FILE_END, and the braces fill the fields of SyncTexts in the order of their declaration, so
    // the two orders must agree.
    if (call.operands.size() == 4)
        texts = {call.operands[0], call.operands[1], call.operands[2], call.operands[3]};
    if (!fps.empty()) texts = frame_rate_points(fps);
    if (!reference.empty()) {
        PointsResult points = reference_points(call);
        texts = points.texts;
        found = "points: " + points.summary + "\n";
        notice_of_film = film_notice(std::move(points.warning));
    }
    // This has to come before the map is built: the next line reads Scale_Text and Offset_Text
    // from the state, and before the run they would be whatever the state held earlier.
    SynchroResult result = synchro_command(state, call.folder, texts);
    const RetimingMap map = retiming_map({state.Scale_Text, state.Offset_Text});
    // There is room for one notice, so a warning from the re-timing takes the place of the one
    // about the points.
    Message notice = result.warning.empty() ? std::move(notice_of_film) : std::move(result.warning);
    // Unread lines count as written too: 98 re-timed and 2 unread lines are reported as 100
    // subtitles. When points were found, their line comes first, ahead of the synchro line and the
    // map line.
    return {std::move(notice),
            found + written("synchro", result.retimed_lines + result.unread_lines, kTitresDureeSrt) +
                "; scale " + state.Scale_Text + ", offset " + state.Offset_Text +
                "\nmap: " + map_description(map.scale, map.offset),
            {}};
}

// The fields of a row must follow the order of their declaration in Command, as C++ asks of
// designated initializers. The order within inputs and outputs matters as well, because the
// tooltip counts through them: for format %1 is subtitle.srt, %2 subtitle.txt and %3 subtitle.dat.
// An empty operand_rule suits a command without operands, for which the parser has its own
// message.
std::vector<Command> program_commands() {
    return {
        {.name = "format",
         .title = "Format",
         .inputs = {kSubtitleSrt},
         .outputs = {kSubtitleTxt, kSubtitleDat},
         .operands = {},
         .operand_counts = {0},
         .operand_rule = {},
         .options = {},
         .help = "split subtitle.srt into subtitle.txt (the text of each subtitle\n"
                 "on one line) and subtitle.dat (the time line of each subtitle)",
         .tooltip = "splits %1 into %2 (the text of each subtitle on one line) and %3 (the time line of "
                    "each subtitle), and shows the subtitles for browsing.",
         .too_large_to = "format",
         .run = run_format},
        {.name = "build",
         .title = "Build",
         .inputs = {kSubtitleTxt, kSubtitleDat},
         .outputs = {kSousTitresSrt},
         .operands = {},
         .operand_counts = {0},
         .operand_rule = {},
         .options = {},
         .help = "join subtitle.txt and subtitle.dat into a newly numbered\n"
                 "sous-titres.srt",
         .tooltip = "joins %1 and %2 into a newly numbered %3.",
         .too_large_to = "build from",
         .run = run_build},
        {.name = "synchro",
         .title = "Synchro",
         .inputs = {kSousTitresSrt},
         .outputs = {kTitresDureeSrt},
         .operands = "[REAL_START FILE_START REAL_END FILE_END]",
         .operand_counts = {0, 4},
         .operand_rule = "synchro takes no sync texts or all four",
         .options = {{"--film", "FILM",
                      "find the sync points in the speech of FILM first, as points\n"
                      "does, and re-time through them"},
                     {"--reference", "FILE",
                      "the two sync points found from FILE, a subtitle file in time\n"
                      "with the film, as points does"},
                     {"--fps", "OLD:NEW",
                      "the two sync points of a change of frame rate, each of\n"
                      "23.976, 24, 25, 29.97 and 30 (for instance 23.976:25)"}},
         .help = std::string("re-time sous-titres.srt into ") + kTitresDureeSrt +
                 " by the straight line\n"
                 "through two sync points, each the real time at which a subtitle\n"
                 "should fall and its time in the file, given in this order:\n"
                 "  REAL_START  real time of the first sync point    (Start Real)\n"
                 "  FILE_START  its time in sous-titres.srt           (Start File)\n"
                 "  REAL_END    real time of the second sync point   (End Real)\n"
                 "  FILE_END    its time in sous-titres.srt           (End File)\n"
                 "Messages name them by the window's boxes, in brackets. Without\n"
                 "them: 00:00:00,000 00:00:00,000 01:00:00,000 01:00:00,000, which\n"
                 "leaves the times as they are.",
         .tooltip = "re-times %1 into %2 through the two sync points below (Start and End, the file time "
                    "and the real time of each).",
         .too_large_to = "re-time",
         .run = run_synchro},
        {.name = "points",
         .title = "Points",
         .inputs = {kSousTitresSrt},
         .outputs = {},
         .operands = {},
         .operand_counts = {0},
         .operand_rule = {},
         .options = {{"--film", "FILM",
                      "the film: its sound decoded by ffmpeg, its speech found\n"
                      "10 ms by 10 ms (progress on standard error when that is a\n"
                      "terminal); taken from the folder the command runs in"},
                     {"--reference", "FILE",
                      "a subtitle file in time with the film, in any language,\n"
                      "matched by the timing of its subtitles; taken from the\n"
                      "folder the command runs in"}},
         .help = "find two sync points in the film's speech: the subtitles of\n"
                 "sous-titres.srt aligned with it at the common frame-rate ratios,\n"
                 "up to ten minutes either way. Prints REAL_START FILE_START\n"
                 "REAL_END FILE_END on one line, as synchro takes them; with -v\n"
                 "how many subtitles met a start of speech, how well and against\n"
                 "chance, on standard error. A match no better than chance is\n"
                 "refused (exit status 1, nothing printed); a cut or an ad break\n"
                 "is named on standard error. Writes nothing.",
         .tooltip = "finds two sync points of %1 in the film's speech.",
         .too_large_to = "match",
         .run = run_points},
    };
}

}  // namespace

// The table is built on the first call, which C++ makes safe between threads, and is const from
// then on. Pointers to its rows, such as Invocation::command, therefore stay valid until the
// program ends.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = program_commands();
    return table;
}

// The result points into `table`, so it must not outlive it; a temporary table would leave it
// dangling.
const Command* find_command(const std::vector<Command>& table, std::string_view name) {
    for (const Command& command : table)
        if (command.name == name) return &command;
    return nullptr;
}

// For names written in the program itself: an unknown one is a programming error, hence
// std::logic_error and not Failure. A name the user typed goes through find_command(), whose
// nullptr the parser turns into a message.
const Command& command_named(std::string_view name) {
    const Command* command = find_command(commands(), name);
    if (command == nullptr) throw std::logic_error("no command " + std::string(name));
    return *command;
}

Failure out_of_memory(const Command& command, const std::filesystem::path& folder) {
    if (folder.empty()) {
        return Failure(command.title +
                       " ran out of memory and stopped; its output files are as they were. Close other "
                       "programs or work on a smaller file, then try again.");
    }
    std::string files;
    // Several inputs are joined by " with ", and the first gets no separator because `files` is
    // still empty. For build the message reads "subtitle.txt with subtitle.dat in FOLDER is too
    // large to build from".
    for (const std::string& input : command.inputs) files += (files.empty() ? "" : " with ") + input;
    return Failure({command.title + " ran out of memory: " + files + " in ", path_part(folder),
                    " is too large to " + command.too_large_to +
                        ". Nothing was written. Split the subtitles into smaller files, or check that the "
                        "input is a subtitle file and not some other kind."});
}

}  // namespace cuewright
