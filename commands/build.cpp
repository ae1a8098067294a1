#include "commands/build.h"

#include <charconv>
#include <optional>
#include <string_view>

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

BuildResult build_command(const std::filesystem::path& folder) {
    Channels channels(folder);
    // Both inputs first, so that a missing one leaves sous-titres.srt alone.
    channels.open_read(kTexts, kSubtitleTxt);
    channels.open_read(kTimes, kSubtitleDat);
    channels.open_write(kOutput, kSousTitresSrt);

    LineInput& texts = channels.input(kTexts);
    LineInput& times = channels.input(kTimes);
    BuildResult result;
    bool times_left = true;
    while (const auto text = Next_Line(texts)) {
        ++result.text_lines;
        std::optional<std::string_view> time;
        if (times_left) {
            time = Next_Time(times);
            times_left = time.has_value();
        }
        if (!times_left) continue;  // counted for the warning, not written
        ++result.time_lines;
        ++result.entries;
        if (result.entries > 1) channels.write_line(kOutput, "");
        char digits[24];
        channels.write_line(kOutput, decimal(result.entries, digits));
        channels.write_line(kOutput, *time);
        channels.write_line(kOutput, *text);
    }
    // Time lines left over are only counted, so the warning can tell.
    if (times_left)
        while (Next_Time(times)) ++result.time_lines;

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
