#include "core/matching/map_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/matching/correlation.h"
#include "core/matching/sorted_search.h"

namespace cuewright {

namespace {

// The coarse search tries this many scales over the whole range, with an
// event blur wide enough that a scale between two of them still lines the
// whole file up; each finer level blurs four times less.
constexpr double kCoarseScales = 48.0;
constexpr double kNarrowestBlur = 1.0;  // seconds; the fit takes over from here
constexpr double kLevelRatio = 4.0;
constexpr std::size_t kCandidates = 4;
constexpr std::size_t kKeptPerLevel = 2;
// Finer levels score at most this many events of each kind of the file: they
// only need events spread over its whole length.
constexpr std::size_t kRefineEvents = 3000;

// A map written around the file's middle time, so that changing the scale
// does not move the middle of the file.
struct Candidate {
    double scale = 1.0;
    double centre = 0.0;  // real time of the file's middle
    double score = 0.0;
};

std::vector<double> all_times(const SideEvents& side) {
    std::vector<double> times(side.starts.times);
    times.insert(times.end(), side.ends.times.begin(), side.ends.times.end());
    std::sort(times.begin(), times.end());
    return times;
}

// Each of the sorted times split linearly between its two nearest bins, the
// mean removed so that only the pattern of the events counts, not how much
// the sides overlap. The bins reach just past the last time; `origin` lies
// below the first.
std::vector<double> density(const std::vector<double>& times, double scale, double origin, double bin) {
    const std::size_t bins = static_cast<std::size_t>((times.back() * scale - origin) / bin) + 2;
    std::vector<double> histogram(bins, 0.0);
    for (const double t : times) {
        const double position = (t * scale - origin) / bin;
        const auto i = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(i);
        histogram[i] += 1.0 - fraction;
        histogram[i + 1] += fraction;
    }
    const double mean = static_cast<double>(times.size()) / static_cast<double>(bins);
    for (double& h : histogram) h -= mean;
    return histogram;
}

// At least as many bins as density gives times spanning `span`.
std::size_t bin_count(double span, double bin) {
    return static_cast<std::size_t>(span / bin) + 4;
}

// For each scale the offset whose event densities agree best, blurred by
// `blur`; file times are taken relative to the file's middle `middle`.
std::vector<Candidate> correlated(const std::vector<double>& file, const std::vector<double>& real,
                                  double middle, const std::vector<double>& scales, double blur) {
    const double bin = blur / 2.0;
    const double real_origin = real.front() - bin;
    const std::vector<double> real_density = density(real, 1.0, real_origin, bin);
    const double file_span = file.back() - file.front();
    const double widest = *std::max_element(scales.begin(), scales.end());
    const Correlator correlator(real_density, bin_count(file_span * widest, bin));

    std::vector<double> centred(file.size());
    std::transform(file.begin(), file.end(), centred.begin(), [&](double t) { return t - middle; });
    std::vector<Candidate> best;
    for (const double scale : scales) {
        const double file_origin = centred.front() * scale - bin;
        const std::vector<double> scores = correlator.correlate(density(centred, scale, file_origin, bin));
        const auto peak = std::max_element(scores.begin(), scores.end());
        const double lag = static_cast<double>(peak - scores.begin()) - static_cast<double>(scores.size()) +
                           static_cast<double>(real_density.size());
        best.push_back({scale, real_origin - file_origin + lag * bin, *peak});
    }
    return best;
}

// The best candidates that are not near one another.
std::vector<Candidate> distinct_best(std::vector<Candidate> all, double scale_step, double blur,
                                     std::size_t count) {
    std::sort(all.begin(), all.end(),
              [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::vector<Candidate> kept;
    for (const Candidate& c : all) {
        const bool near = std::any_of(kept.begin(), kept.end(), [&](const Candidate& k) {
            return std::abs(k.scale - c.scale) <= 2.5 * scale_step &&
                   std::abs(k.centre - c.centre) <= 2.0 * blur;
        });
        if (!near) kept.push_back(c);
        if (kept.size() == count) break;
    }
    return kept;
}

// Every `step`-th time, centred.
std::vector<double> spread_sample(const std::vector<double>& times, double middle) {
    const std::size_t step = (times.size() + kRefineEvents - 1) / kRefineEvents;
    std::vector<double> sample;
    for (std::size_t i = 0; i < times.size(); i += step) sample.push_back(times[i] - middle);
    return sample;
}

// A finer level looks at the centres start.centre + k x blur / 2 for k from
// -kCentreReach to kCentreReach, at kScaleReach scale steps either way.
constexpr int kCentreReach = 8;
constexpr int kScaleReach = 3;
constexpr std::size_t kCentres = 2 * kCentreReach + 1;

// The file's events and the real side's, as each finer level reads them.
struct LevelEvents {
    std::vector<double> file_starts, file_ends;  // centred, at most kRefineEvents each
    const SideEvents* real = nullptr;
    std::vector<double> file_all, real_all;  // both kinds together, the file's centred
};

// How closely the file's events of one kind fall on the real events of the
// same kind, for each centre: a triangular kernel of half-width `blur` around
// each mapped file event. One walk serves every centre.
void add_swept_scores(const std::vector<double>& file, const std::vector<double>& real, double scale,
                      double centre, double blur, std::vector<double>& scores) {
    const double step = blur / 2.0;
    const double reach = kCentreReach * step + blur;
    TimeIterator from = real.begin();
    for (const double t : file) {
        const double mapped = t * scale + centre;
        from = gallop_lower_bound(from, real.end(), mapped - reach);
        for (auto r = from; r != real.end() && *r < mapped + reach; ++r) {
            // Centres counted from the lowest, d as the distance from it.
            const double d = *r - mapped + kCentreReach * step;
            const double lowest = std::max(0.0, std::ceil((d - blur) / step));
            const double highest = std::min(2.0 * kCentreReach, std::floor((d + blur) / step));
            for (double k = lowest; k <= highest; ++k)
                scores[static_cast<std::size_t>(k)] += 1.0 - std::abs(d - k * step) / blur;
        }
    }
}

// The same from the two sides' event densities in bins of blur / 2, cheaper
// while the blur is wide and many events fall in each window.
std::vector<double> binned_scores(const LevelEvents& events, double scale, double centre, double blur) {
    const double bin = blur / 2.0;
    const double origin = events.real_all.front() - (kCentreReach + 2) * bin;
    // Room for the reach of the centres past the last real time.
    std::vector<double> real = density(events.real_all, 1.0, origin, bin);
    real.resize(real.size() + kCentreReach + 2, 0.0);
    const std::size_t bins = real.size();
    std::vector<double> file(bins, 0.0);
    for (const double t : events.file_all) {
        const double position = (t * scale + centre - origin) / bin;
        if (position < kCentreReach || position >= static_cast<double>(bins - kCentreReach - 1)) continue;
        const auto i = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(i);
        file[i] += 1.0 - fraction;
        file[i + 1] += fraction;
    }
    std::vector<double> scores(kCentres, 0.0);
    for (std::size_t i = kCentreReach; i + kCentreReach < bins; ++i) {
        if (file[i] == 0.0) continue;
        for (std::size_t k = 0; k < kCentres; ++k) scores[k] += file[i] * real[i + k - kCentreReach];
    }
    return scores;
}

bool binning_is_cheaper(const LevelEvents& events, double blur) {
    const double real_span = std::max(events.real_all.back() - events.real_all.front(), 1.0);
    const double real_density = static_cast<double>(events.real_all.size()) / real_span;
    const double window = 2.0 * (kCentreReach * blur / 2.0 + blur);
    const double swept = static_cast<double>(events.file_starts.size() + events.file_ends.size()) * window *
                         real_density * 4.0;
    const double binned = real_span / (blur / 2.0) * kCentres + static_cast<double>(events.file_all.size());
    return binned < swept;
}

Candidate refined(const LevelEvents& events, const Candidate& start, double blur, double scale_step,
                  bool fixed_scale) {
    const bool binned = binning_is_cheaper(events, blur);
    Candidate best = start;
    best.score = -std::numeric_limits<double>::infinity();
    const int scale_reach = fixed_scale ? 0 : kScaleReach;
    for (int i = -scale_reach; i <= scale_reach; ++i) {
        const double scale = start.scale + i * scale_step;
        std::vector<double> scores(kCentres, 0.0);
        if (binned) {
            scores = binned_scores(events, scale, start.centre, blur);
        } else {
            add_swept_scores(events.file_starts, events.real->starts.times, scale, start.centre, blur,
                             scores);
            add_swept_scores(events.file_ends, events.real->ends.times, scale, start.centre, blur, scores);
        }
        for (std::size_t k = 0; k < kCentres; ++k) {
            if (scores[k] <= best.score) continue;
            const double shift = (static_cast<double>(k) - kCentreReach) * blur / 2.0;
            best = {scale, start.centre + shift, scores[k]};
        }
    }
    return best;
}

std::vector<LinearMap> searched(const SideEvents& file, const SideEvents& real,
                                const std::vector<double>& scales, double blur, double scale_step) {
    LevelEvents events;
    events.file_all = all_times(file);
    events.real_all = all_times(real);
    if (events.file_all.empty() || events.real_all.empty()) return {};
    const double middle = (events.file_all.front() + events.file_all.back()) / 2.0;
    const double length = std::max(events.file_all.back() - events.file_all.front(), 1.0);
    const bool fixed_scale = scales.size() == 1;

    std::vector<Candidate> candidates =
        distinct_best(correlated(events.file_all, events.real_all, middle, scales, blur), scale_step, blur,
                      kCandidates);
    for (double& t : events.file_all) t -= middle;
    events.file_starts = spread_sample(file.starts.times, middle);
    events.file_ends = spread_sample(file.ends.times, middle);
    events.real = &real;
    while (blur > kNarrowestBlur) {
        blur = std::max(blur / kLevelRatio, kNarrowestBlur);
        scale_step = blur / length;
        for (Candidate& c : candidates) c = refined(events, c, blur, scale_step, fixed_scale);
        candidates = distinct_best(candidates, scale_step, blur, kKeptPerLevel);
    }
    std::vector<LinearMap> maps;
    maps.reserve(candidates.size());
    for (const Candidate& c : candidates) maps.push_back({c.scale, c.centre - c.scale * middle});
    return maps;
}

}  // namespace

std::vector<LinearMap> candidate_maps(const SideEvents& file, const SideEvents& real) {
    if (file.starts.times.empty()) return {};
    const double first = std::min(file.starts.times.front(), file.ends.times.front());
    const double last = std::max(file.starts.times.back(), file.ends.times.back());
    const double length = std::max(last - first, 1.0);
    const double blur = std::max(length * (kHighestScale - kLowestScale) / kCoarseScales, kNarrowestBlur);
    const auto steps = static_cast<int>(std::ceil((kHighestScale - kLowestScale) * length / blur));
    const double step = (kHighestScale - kLowestScale) / steps;
    std::vector<double> scales;
    for (int i = 0; i <= steps; ++i) scales.push_back(kLowestScale + i * step);
    return searched(file, real, scales, blur, step);
}

std::vector<LinearMap> candidate_offsets(const SideEvents& file, const SideEvents& real, double scale) {
    return searched(file, real, {scale}, kNarrowestBlur, 0.0);
}

}  // namespace cuewright
