#pragma once

#include <vector>

namespace cuewright {

// One subtitle's display time, or one stretch of speech, in seconds.
struct TimeInterval {
    double start = 0.0;
    double end = 0.0;
};

// real time = file time x scale + offset, in seconds.
struct LinearMap {
    double scale = 1.0;
    double offset = 0.0;

    double operator()(double file_time) const { return file_time * scale + offset; }
};

// The starts or the ends of one side's intervals in ascending time, each
// with the index of its interval.
struct EventTimes {
    std::vector<double> times;
    std::vector<std::size_t> interval;
};

struct SideEvents {
    EventTimes starts;
    EventTimes ends;
};

SideEvents side_events(const std::vector<TimeInterval>& intervals);

// The events of some of the intervals, `members`, still naming each by its
// index in the whole of `intervals`.
SideEvents side_events(const std::vector<TimeInterval>& intervals, const std::vector<std::size_t>& members);

}  // namespace cuewright
