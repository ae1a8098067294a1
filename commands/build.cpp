/*
 * Streams the entries of two input files into one output file: join_entries() reads both channels
 * and hands the bytes to a callback that writes them at once, so the joined text is not gathered
 * here. The counts it returns fill the result and decide whether there is a warning.
 */
#include "commands/build.h"

#include <string>
#include <string_view>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/files/line_output.h"
#include "core/subtitles/joined_entries.h"

namespace cuewright {

namespace {

constexpr int kTexts = 1;
constexpr int kTimes = 2;
constexpr int kOutput = 3;

}  // namespace

BuildResult build_command(const std::filesystem::path& folder, EntryReading reading) {
    Channels channels(folder);
    // Both inputs first, so that a missing one leaves sous-titres.srt alone.
    channels.open_read(kTexts, kSubtitleTxt);
    channels.open_read(kTimes, kSubtitleDat);
    channels.open_write(kOutput, kSousTitresSrt);

    LineOutput& output = channels.output(kOutput);
    const JoinedCounts counts = join_entries(
        channels.input(kTexts), channels.input(kTimes),
        [&](std::string_view bytes) { output.write_bytes(bytes); }, reading);
    BuildResult result;
    result.entries = counts.entries;
    result.text_lines = counts.text_lines;
    result.time_lines = counts.time_lines;

    channels.close(kOutput);
    channels.close(kTimes);
    channels.close(kTexts);

    // Unequal inputs are no failure: the output is already written and closed here. With 3 text
    // lines and 2 time lines the warning names both counts, then the number of entries written.
    if (result.text_lines != result.time_lines) {
        result.warning = std::string(kSubtitleTxt) + " has " +
                         count_of(result.text_lines, "text line", "text lines") + " but " + kSubtitleDat +
                         " has " + count_of(result.time_lines, "time line", "time lines") + "; " +
                         count_of(result.entries, "subtitle was written.", "subtitles were written.");
    }
    return result;
}

}  // namespace cuewright
