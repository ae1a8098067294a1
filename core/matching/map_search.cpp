#include "core/matching/map_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/matching/correlation.h"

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

// Each time split linearly between its two nearest bins, the mean removed so
// that only the pattern of the events counts, not how much the sides overlap.
std::vector<double> density(const std::vector<double>& times, double scale, double origin, double bin,
                            std::size_t bins) {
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

std::size_t bin_count(double span, double bin) { return static_cast<std::size_t>(span / bin) + 3; }

// For each scale the offset whose event densities agree best, blurred by
// `blur`; file times are taken relative to the file's middle `middle`.
std::vector<Candidate> correlated(const std::vector<double>& file, const std::vector<double>& real, double middle,
                                  const std::vector<double>& scales, double blur) {
    const double bin = blur / 2.0;
    const double real_origin = real.front() - bin;
    const std::vector<double> real_density =
        density(real, 1.0, real_origin, bin, bin_count(real.back() - real.front(), bin));
    const double file_span = file.back() - file.front();
    const double widest = *std::max_element(scales.begin(), scales.end());
    const Correlator correlator(real_density, bin_count(file_span * widest, bin));

    std::vector<double> centred(file.size());
    std::transform(file.begin(), file.end(), centred.begin(), [&](double t) { return t - middle; });
    std::vector<Candidate> best;
    for (const double scale : scales) {
        const double file_origin = centred.front() * scale - bin;
        const std::vector<double> scores = correlator.correlate(
            density(centred, scale, file_origin, bin, bin_count(file_span * scale, bin)));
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
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::vector<Candidate> kept;
    for (const Candidate& c : all) {
        const bool near = std::any_of(kept.begin(), kept.end(), [&](const Candidate& k) {
            return std::abs(k.scale - c.scale) <= 2.5 * scale_step && std::abs(k.centre - c.centre) <= 2.0 * blur;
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

// How closely the file's events fall on real events under the map: a
// triangular kernel of half-width `blur` around each mapped file event.
double kernel_score(const std::vector<double>& file, const std::vector<double>& real, const Candidate& c,
                    double blur) {
    double score = 0.0;
    auto from = real.begin();
    for (const double t : file) {
        const double mapped = t * c.scale + c.centre;
        from = std::lower_bound(from, real.end(), mapped - blur);
        for (auto r = from; r != real.end() && *r < mapped + blur; ++r) score += 1.0 - std::abs(*r - mapped) / blur;
    }
    return score;
}

struct Sampled {
    std::vector<double> file_starts, file_ends;
};

Candidate refined(const Sampled& file, const SideEvents& real, const Candidate& start, double blur,
                  double scale_step, bool fixed_scale) {
    Candidate best = start;
    best.score = -1.0;
    const int scale_reach = fixed_scale ? 0 : 3;
    for (int i = -scale_reach; i <= scale_reach; ++i) {
        for (int j = -8; j <= 8; ++j) {
            Candidate c{start.scale + i * scale_step, start.centre + j * blur / 2.0, 0.0};
            c.score = kernel_score(file.file_starts, real.starts.times, c, blur) +
                      kernel_score(file.file_ends, real.ends.times, c, blur);
            if (c.score > best.score) best = c;
        }
    }
    return best;
}

std::vector<LinearMap> searched(const SideEvents& file, const SideEvents& real, std::vector<double> scales,
                                double blur, double scale_step) {
    const std::vector<double> file_times = all_times(file);
    const std::vector<double> real_times = all_times(real);
    if (file_times.empty() || real_times.empty()) return {};
    const double middle = (file_times.front() + file_times.back()) / 2.0;
    const double length = std::max(file_times.back() - file_times.front(), 1.0);
    const bool fixed_scale = scales.size() == 1;

    std::vector<Candidate> candidates =
        distinct_best(correlated(file_times, real_times, middle, scales, blur), scale_step, blur, kCandidates);
    const Sampled sampled{spread_sample(file.starts.times, middle), spread_sample(file.ends.times, middle)};
    while (blur > kNarrowestBlur) {
        blur = std::max(blur / kLevelRatio, kNarrowestBlur);
        scale_step = blur / length;
        for (Candidate& c : candidates) c = refined(sampled, real, c, blur, scale_step, fixed_scale);
        candidates = distinct_best(candidates, scale_step, blur, kKeptPerLevel);
    }
    std::vector<LinearMap> maps;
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
