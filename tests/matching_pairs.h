#pragma once

// A film's subtitles made up at random, and a second side made from them by a
// known map with the disturbances real pairs of subtitle files show.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/matching/time_interval.h"
#include "core/time/timecode.h"

namespace cuewright::testing {

inline double to_millisecond(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

// Lines of one to six seconds, mostly close together, now and then after a
// pause of up to forty seconds; times in whole milliseconds.
inline std::vector<TimeInterval> film_subtitles(std::size_t count, std::uint32_t seed, double first = 45.0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<TimeInterval> subtitles;
    double t = first;
    for (std::size_t i = 0; i < count; ++i) {
        const double duration = 1.0 + 5.0 * unit(random);
        subtitles.push_back({to_millisecond(t), to_millisecond(t + duration)});
        t += duration + (unit(random) < 0.1 ? 5.0 + 35.0 * unit(random) : 0.1 + 2.5 * unit(random));
    }
    return subtitles;
}

struct Disturbances {
    double dropped_from_file = 0.0;  // shares of the lines
    double dropped_from_real = 0.0;
    double merged = 0.0;
    double split = 0.0;
    double jitter = 0.0;  // seconds either way, at each start and end of the real side
};

struct SubtitlePair {
    std::vector<TimeInterval> file;
    std::vector<TimeInterval> real;
};

// `lines` mapped by `map` to the real side, then disturbed; each side loses
// its own lines, so either may hold lines the other lacks.
inline SubtitlePair disturbed_pair(const std::vector<TimeInterval>& lines, const LinearMap& map,
                                   const Disturbances& d, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto stray = [&] { return d.jitter * (2.0 * unit(random) - 1.0); };
    SubtitlePair pair;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool in_file = unit(random) >= d.dropped_from_file;
        const bool in_real = unit(random) >= d.dropped_from_real;
        if (in_file) pair.file.push_back(lines[i]);
        if (!in_real) continue;
        const double start = map(lines[i].start);
        double end = map(lines[i].end);
        if (i + 1 < lines.size() && unit(random) < d.merged) {
            if (in_file) pair.file.push_back(lines[i + 1]);
            end = map(lines[++i].end);
        }
        if (unit(random) < d.split) {
            const double middle = (start + end) / 2.0;
            pair.real.push_back({start + stray(), middle - 0.05});
            pair.real.push_back({middle + 0.05, end + stray()});
        } else {
            pair.real.push_back({start + stray(), end + stray()});
        }
    }
    // A subtitle file holds no time before zero.
    std::erase_if(pair.real, [](const TimeInterval& t) { return t.start < 0.0; });
    for (TimeInterval& t : pair.real) {
        t.end = std::max(t.end, t.start + 0.2);
        t = {to_millisecond(t.start), to_millisecond(t.end)};
    }
    return pair;
}

// A SubRip file of the intervals, CR LF ended, subtitle i reading
// "`text` i".
inline std::string subtitle_file_of(const std::vector<TimeInterval>& intervals, const std::string& text) {
    std::string file;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        file += number;
        file += "\r\n";
        file += Conv_hhmmss(static_cast<float>(intervals[i].start));
        file += " --> ";
        file += Conv_hhmmss(static_cast<float>(intervals[i].end));
        file += "\r\n";
        file += text;
        file += " ";
        file += number;
        file += "\r\n\r\n";
    }
    return file;
}

}  // namespace cuewright::testing
