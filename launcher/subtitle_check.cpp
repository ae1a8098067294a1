/*
 * Accepts a file by its name alone, without opening it, or else by a time line found in its first
 * 8192 bytes; when both tests fail, it throws.
 */
#include "launcher/subtitle_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "core/files/line_input.h"
#include "core/messages/failure.h"
#include "core/subtitles/line_reader.h"

namespace cuewright {

namespace {

// Enough for the first few subtitles, whatever comes before them.
constexpr std::size_t kBytesLookedAt = std::size_t{8} * 1024;

// A file named just ".srt" has no extension for std::filesystem, so its content decides.
bool named_srt(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes above
    // 127 may be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".srt";
}

bool starts_with_a_time_line(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::size_t left = kBytesLookedAt;
    LineInput input(
        [&](char* buffer, std::size_t capacity) -> std::size_t {
            // Returning 0 tells the reader that the input has ended, whether the byte budget is
            // spent, the file ended or it never opened.
            if (left == 0 || !in) return 0;
            in.read(buffer, static_cast<std::streamsize>(std::min(capacity, left)));
            const auto got = static_cast<std::size_t>(in.gcount());
            left -= got;
            return got;
        },
        kBytesLookedAt);
    while (const auto line = input.next())
        if (is_time_line(*line)) return true;
    return false;
}

}  // namespace

void check_subtitle_file(const std::filesystem::path& file) {
    if (named_srt(file) || starts_with_a_time_line(file)) return;
    static const std::string why =
        ": it is not a subtitle file (its name does not end in .srt and its first kilobytes hold no time "
        "line "
        "such as 00:00:01,000 --> 00:00:04,000). Give a SubRip subtitle file, or the folder to work in.";
    throw Failure({"Cannot open ", path_part(file.filename()), " in ", path_part(file.parent_path()), why});
}

}  // namespace cuewright
