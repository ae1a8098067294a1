#include "commands/synchro.h"

#include <string>
#include <utility>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/files/line_output.h"
#include "core/messages/failure.h"
#include "core/subtitles/line_reader.h"
#include "core/subtitles/usual_entry.h"
#include "core/text/numbers.h"
#include "core/time/retiming.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;
constexpr int kOutput = 2;

// How many re-timed times had no timecode, and where the first came from.
std::string clamp_warning(std::size_t clamped_times, std::size_t first_line) {
    const bool one = clamped_times == 1;
    return grouped_count(clamped_times) + (one ? " re-timed time lies" : " re-timed times lie") +
           " outside 00:00:00,000 to 99:59:59,999 and " + (one ? "was" : "were") + " written in " +
           kTitresDureeSrt + " as the nearer of the two; " + (one ? "it" : "the first") +
           " comes from line " + std::to_string(first_line) + " of " + kSousTitresSrt + ". If " +
           (one ? "that subtitle" : "those subtitles") + " should show, check the four sync times.";
}

// How many time lines could not be read as times and were copied as they
// were, and where the first stands.
std::string unread_warning(std::size_t unread_lines, std::size_t first_line) {
    const bool one = unread_lines == 1;
    return count_of(unread_lines, "time line", "time lines") + " of " + kSousTitresSrt +
           (one ? " was copied into " : " were copied into ") + kTitresDureeSrt +
           (one ? " as it was, not re-timed: its" : " as they were, not re-timed: their") +
           " start and end are not both times. " + (one ? "It is" : "The first is") + " line " +
           std::to_string(first_line) + ". Write " + (one ? "it" : "each") +
           " as a start and an end time, such as \"00:00:01,000 --> 00:00:04,000\", and run Synchro again.";
}

// What a run of entries took and told.
struct Run {
    std::size_t size = 0;   // bytes taken
    std::size_t lines = 0;  // lines taken
    std::size_t retimed_lines = 0;
    std::size_t clamped_times = 0;
    std::size_t first_clamped_line = 0;  // among the lines taken, from 1
};

// Writes the entries that follow one another at the start of `bytes`
// (following_usual_entry) as they stand but for their time lines, re-timed
// in place, and stops before the first other entry. A line that cannot be
// re-timed there is left to the line-by-line reading.
Run retime_run(std::string_view bytes, const RetimingMap& map, LineOutput& output) {
    Run run;
    std::size_t copied = 0;  // bytes of `bytes` written
    char retimed[kTimeLineWidth];
    for (;;) {
        const auto entry = following_usual_entry(bytes.substr(run.size));
        if (!entry) break;
        const std::size_t time_line = run.size + entry->time_line_at;
        const auto clamped = sync_usual_time_line(bytes.data() + time_line, map, retimed);
        if (!clamped) break;
        output.write_bytes(bytes.substr(copied, time_line - copied));
        output.write_bytes({retimed, kTimeLineWidth});
        copied = time_line + kTimeLineWidth;
        ++run.retimed_lines;
        if (*clamped > 0 && run.clamped_times == 0) run.first_clamped_line = run.lines + 3;
        run.clamped_times += static_cast<std::size_t>(*clamped);
        run.size += entry->size;
        run.lines += entry->lines;
    }
    output.write_bytes(bytes.substr(copied, run.size - copied));
    return run;
}

}  // namespace

SynchroResult synchro_command(WorkState& state, const std::filesystem::path& folder, const SyncTexts& texts,
                              EntryReading reading) {
    Channels channels(folder);
    channels.open_read(kInput, kSousTitresSrt);
    // The map comes first: sync points that give none leave the output alone.
    MapTexts map_texts = Calc_Sync(texts);
    const RetimingMap map = retiming_map(map_texts);
    state.Scale_Text = std::move(map_texts.scale);
    state.Offset_Text = std::move(map_texts.offset);
    channels.open_write(kOutput, kTitresDureeSrt);

    SynchroResult result;
    std::size_t first_clamped_line = 0;
    std::size_t first_unread_line = 0;
    std::string retimed;
    const auto count = [&](const SyncOutcome& outcome, std::size_t line_number) {
        ++result.retimed_lines;
        if (outcome.clamped_times > 0 && result.clamped_times == 0) first_clamped_line = line_number;
        result.clamped_times += static_cast<std::size_t>(outcome.clamped_times);
    };
    // Blank and comment lines are never copied; when the input ends among
    // them, nothing more is written.
    LineInput& input = channels.input(kInput);
    LineOutput& output = channels.output(kOutput);
    for (;;) {
        if (reading == EntryReading::Whole) {
            const Run run = retime_run(input.unread(), map, output);
            if (run.clamped_times > 0 && result.clamped_times == 0)
                first_clamped_line = input.lines_read() + run.first_clamped_line;
            result.retimed_lines += run.retimed_lines;
            result.clamped_times += run.clamped_times;
            input.take(run.size, run.lines);
        }
        // A usual entry is written as it was read but for its two times,
        // re-timed in place; the lines of any other are taken one by one.
        const auto entry = reading == EntryReading::Whole ? usual_entry(input.unread()) : std::nullopt;
        if (entry) {
            const SyncOutcome outcome = Sync_Line(entry->time_line, map, retimed);
            if (outcome.result == LineRetiming::Retimed && retimed.size() == kTimeLineWidth) {
                if (entry->index != "1") output.write_line({});
                output.write_bytes(entry->head);
                output.write_bytes(retimed);
                output.write_bytes(entry->tail);
                count(outcome, input.lines_read() + entry->time_line_number);
                input.take(entry->size, entry->lines);
                continue;
            }
        }
        const auto line = Next_Line(input);
        if (!line) break;
        if (!is_number_text(*line)) {
            output.write_line(*line);
            continue;
        }
        if (*line != "1") output.write_line({});
        output.write_line(*line);
        const auto time_line = Next_Line(input);
        if (!time_line) break;
        if (!is_arrow_time_line(*time_line)) continue;  // the line after the index line is left out
        const std::size_t line_number = input.lines_read();
        const SyncOutcome outcome = Sync_Line(*time_line, map, retimed);
        if (outcome.result == LineRetiming::OutOfRange) {
            throw Failure(
                {"Cannot re-time line " + std::to_string(line_number) + " of " + kSousTitresSrt + " in ",
                 path_part(folder), ": ", file_bytes_part(*time_line),
                 " gives a time out of range. Correct that line, or choose other sync points."});
        }
        if (outcome.result == LineRetiming::NotTimes) {
            // Never re-timed from guessed positions: copied, and told.
            output.write_line(*time_line);
            if (result.unread_lines++ == 0) first_unread_line = line_number;
        } else {
            output.write_line(retimed);
            count(outcome, line_number);
        }
        // The subtitle's first text line, copied whatever it holds.
        const auto text = Next_Line(input);
        if (!text) break;
        output.write_line(*text);
    }

    channels.close(kOutput);
    channels.close(kInput);
    std::string warning;
    if (result.unread_lines > 0) warning = unread_warning(result.unread_lines, first_unread_line);
    if (result.clamped_times > 0) {
        if (!warning.empty()) warning += ' ';
        warning += clamp_warning(result.clamped_times, first_clamped_line);
    }
    if (!warning.empty()) result.warning = std::move(warning);
    return result;
}

}  // namespace cuewright
