#pragma once

// Subtitle texts for tests, benchmarks and fuzz targets: times written as
// the program writes them and whole subtitle files. The standard library
// alone, so every program can include it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cuewright::testing {

// hh:mm:ss,mmm of a count of milliseconds at or above 0, with `separator`
// before the milliseconds; hours from 100 up take as many digits as they need.
inline std::string timecode(std::int64_t ms, char separator = ',') {
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d%c%03d", static_cast<long long>(ms / 3'600'000),
                  static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60), separator,
                  static_cast<int>(ms % 1000));
    return text;
}

// The time line from `start_ms` to `end_ms`.
inline std::string time_line(std::int64_t start_ms, std::int64_t end_ms) {
    return timecode(start_ms) + " --> " + timecode(end_ms);
}

struct Cue {
    std::string time_line;
    std::string text;  // one line or more, joined by CR LF
};

// A subtitle file with CR LF line ends, numbered from 1, a blank line after
// every subtitle.
inline std::string subtitle_file(const std::vector<Cue>& cues) {
    std::string file;
    for (std::size_t i = 0; i < cues.size(); ++i)
        file += std::to_string(i + 1) + "\r\n" + cues[i].time_line + "\r\n" + cues[i].text + "\r\n\r\n";
    return file;
}

}  // namespace cuewright::testing
