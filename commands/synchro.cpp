#include "commands/synchro.h"

#include <string>
#include <utility>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/files/line_output.h"
#include "core/messages/failure.h"
#include "core/subtitles/line_reader.h"
#include "core/text/numbers.h"
#include "core/time/retiming.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;
constexpr int kOutput = 2;

// How many re-timed times had no timecode, and where the first came from.
Message clamp_warning(std::size_t clamped_times, std::size_t first_line) {
    const bool one = clamped_times == 1;
    return std::to_string(clamped_times) + (one ? " re-timed time lies" : " re-timed times lie") +
           " outside 00:00:00,000 to 99:59:59,999 and " + (one ? "was" : "were") + " written in " +
           kTitresDureeSrt + " as the nearer of the two; " + (one ? "it" : "the first") +
           " comes from line " + std::to_string(first_line) + " of " + kSousTitresSrt + ". If " +
           (one ? "that subtitle" : "those subtitles") + " should show, check the four sync times.";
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
        // A usual entry is written as it was read but for its two times,
        // re-timed in place; the lines of any other are taken one by one.
        const auto entry = reading == EntryReading::Whole ? usual_entry(input.unread()) : std::nullopt;
        if (entry) {
            const SyncOutcome outcome = Sync_Line(entry->time_line, map, retimed);
            if (outcome.retimed && retimed.size() == kTimeLineWidth) {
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
        if (!Test_Time_Line(*time_line)) continue;  // the line after the index line is left out
        const std::size_t line_number = input.lines_read();
        const SyncOutcome outcome = Sync_Line(*time_line, map, retimed);
        if (!outcome.retimed) {
            throw Failure(
                {"Cannot re-time line " + std::to_string(line_number) + " of " + kSousTitresSrt + " in ",
                 path_part(folder), ": ", file_bytes_part(*time_line),
                 " gives a time out of range. Correct that line, or choose other sync points."});
        }
        output.write_line(retimed);
        count(outcome, line_number);
        // The subtitle's first text line, copied whatever it holds.
        const auto text = Next_Line(input);
        if (!text) break;
        output.write_line(*text);
    }

    channels.close(kOutput);
    channels.close(kInput);
    if (result.clamped_times > 0) result.warning = clamp_warning(result.clamped_times, first_clamped_line);
    return result;
}

}  // namespace cuewright
