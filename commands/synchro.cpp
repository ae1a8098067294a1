#include "commands/synchro.h"

#include "core/channels.h"
#include "core/failure.h"
#include "core/file_names.h"
#include "core/line_reader.h"
#include "core/retiming.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;
constexpr int kOutput = 2;
constexpr int kUnused = 3;

}  // namespace

SynchroResult synchro_command(WorkState& state, const std::filesystem::path& folder,
                              const SyncTexts& texts) {
    Channels channels(folder);
    channels.open_read(kInput, kSousTitresSrt);
    // The map comes first: sync points that give none leave the output alone.
    Calc_Sync(state, texts.real_start, texts.file_start, texts.real_end, texts.file_end);
    channels.open_write(kOutput, kTitresDureeSrt);

    SynchroResult result;
    // Blank and comment lines are never copied; when the input ends among
    // them, nothing more is written.
    while (!channels.at_end(kInput) && Next_Line(state, channels)) {
        if (!Is_Index_Line(state.Cur_Line)) {
            channels.write_line(kOutput, state.Cur_Line);
            continue;
        }
        if (state.Cur_Line != "1") channels.write_line(kOutput, "");
        channels.write_line(kOutput, state.Cur_Line);
        if (!Next_Line(state, channels)) break;
        Test_Time_Line(state);
        if (!state.Is_Time) continue;  // the line after the index line is left out
        if (!Sync_Line(state)) {
            throw Failure({"Cannot re-time line " + std::to_string(channels.line_number(kInput)) + " of " +
                               kSousTitresSrt + " in ",
                           path_part(folder), ": ", file_bytes_part(state.Cur_Line),
                           " gives a time out of range. Correct that line, or choose other sync points."});
        }
        channels.write_line(kOutput, state.Cur_Line);
        ++result.retimed_lines;
        // The subtitle's first text line, copied whatever it holds.
        if (!Next_Line(state, channels)) break;
        channels.write_line(kOutput, state.Cur_Line);
    }

    channels.close(kUnused);
    channels.close(kOutput);
    channels.close(kInput);
    return result;
}

}  // namespace cuewright
