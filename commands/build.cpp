#include "commands/build.h"

#include <charconv>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/subtitles/line_reader.h"

namespace cuewright {

namespace {

constexpr int kTexts = 1;
constexpr int kTimes = 2;
constexpr int kOutput = 3;

// An entry's number, written into `digits`.
std::string_view decimal(std::size_t number, char (&digits)[24]) {
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

BuildResult build_command(WorkState& state, const std::filesystem::path& folder) {
    Channels channels(folder);
    // Both inputs first, so that a missing one leaves sous-titres.srt alone.
    channels.open_read(kTexts, kSubtitleTxt);
    channels.open_read(kTimes, kSubtitleDat);
    channels.open_write(kOutput, kSousTitresSrt);

    BuildResult result;
    bool times_left = true;
    while (!channels.at_end(kTexts)) {
        if (!Next_Line(state, channels)) break;  // trailing blank or comment lines
        ++result.text_lines;
        if (times_left) times_left = Next_Time(state, channels);
        if (!times_left) continue;  // counted for the warning, not written
        ++result.time_lines;
        ++result.entries;
        if (result.entries > 1) channels.write_line(kOutput, "");
        char digits[24];
        channels.write_line(kOutput, decimal(result.entries, digits));
        channels.write_line(kOutput, state.Aux_Line);
        channels.write_line(kOutput, state.Cur_Line);
    }
    // Time lines left over are only counted, so the warning can tell.
    if (times_left) {
        WorkState scratch;
        while (Next_Time(scratch, channels)) ++result.time_lines;
    }

    channels.close(kOutput);
    channels.close(kTimes);
    channels.close(kTexts);

    if (result.text_lines != result.time_lines) {
        result.warning = std::string(kSubtitleTxt) + " has " +
                         count_of(result.text_lines, "text line", "text lines") + " but " + kSubtitleDat +
                         " has " + count_of(result.time_lines, "time line", "time lines") + "; " +
                         count_of(result.entries, "subtitle was written.", "subtitles were written.");
    }
    return result;
}

}  // namespace cuewright
