#include "core/matching/speech_alignment.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/matching/correlation.h"

namespace cuewright {

namespace {

// The scales of a film sped up or slowed down from one common frame rate to
// another (23.976, 24, 25; 29.97 against 30 is the same as 23.976 against
// 24), and none at all.
constexpr double kFilm = 24000.0 / 1001.0;
constexpr std::array<double, 7> kScales{1.0,          1000.0 / 1001.0, 1001.0 / 1000.0, kFilm / 25.0,
                                        25.0 / kFilm, 24.0 / 25.0,     25.0 / 24.0};
// The offsets searched, either way, and the steps of the two searches.
constexpr double kLargestOffset = 600.0;
constexpr double kCoarseStep = 0.1;
// The overlap of subtitles and speech is flat over the stretch by which
// the lines' display outlasts their speech; the starts of speech settle
// the offset within this much of its best.
constexpr double kOnsetReach = 1.5;
constexpr double kOnsetWindow = 0.1;
// A start of speech follows this much silence.
constexpr std::size_t kSilenceFrames = 20;
// How near a start of speech must lie to a subtitle's mapped start, narrowed
// pass by pass as the map is refitted; the last is what "matched" means.
constexpr std::array<double, 3> kTolerances{0.4, 0.3, 0.25};
// Maps this many seconds off the found one meet starts of speech by chance.
constexpr std::array<double, 8> kChanceShifts{-37.0, -23.0, -13.0, -7.0, 7.0, 13.0, 23.0, 37.0};
// What a clear match needs: enough subtitles, a share of them, and a margin
// over chance.
constexpr std::size_t kFewestMatched = 6;
constexpr double kLeastShare = 0.5;
constexpr double kLeastMargin = 0.25;
// The search tries some hundred thousand maps: a match that chance gives
// one time in a hundred million is still a match.
constexpr double kMostChanceTail = -8.0;

// log10 of the chance that `met` or more of `count` subtitles meet a start of
// speech when each does with probability `chance` (taken as 2 % at least):
// few subtitles within the film make a high share cheap.
double chance_tail(std::size_t met, std::size_t count, double chance) {
    const double p = std::max(chance, 0.02);
    double tail = 0.0;
    for (std::size_t k = met; k <= count; ++k) {
        const double n = double(count), m = double(k);
        tail += std::exp(std::lgamma(n + 1) - std::lgamma(m + 1) - std::lgamma(n - m + 1) + m * std::log(p) +
                         (n - m) * std::log1p(-p));
    }
    return tail > 0.0 ? std::log10(tail) : -1e300;
}

// A part of the film that a second map fits, a cut or an ad break away.
constexpr std::size_t kSmallestPart = 5;
constexpr double kSmallestStep = 2.0;
constexpr double kMostMatchedInACutPart = 0.3;

// The steps of the coarse search in speech frames.
constexpr std::size_t kFramesPerStep = 10;

// The film's speech per coarse step less the film's average: high where
// there is speech, below zero where there is silence.
std::vector<double> speech_steps(const SpeechFrames& speech, double speech_share) {
    std::vector<double> steps;
    for (std::size_t from = 0; from < speech.count(); from += kFramesPerStep) {
        const std::size_t to = std::min(from + kFramesPerStep, speech.count());
        steps.push_back(double(speech.speech_between(std::ptrdiff_t(from), std::ptrdiff_t(to))) /
                            double(to - from) -
                        speech_share);
    }
    return steps;
}

// How much of each coarse step the subtitles [from, to) cover at `scale` and
// no offset, from step `first` on.
struct Cover {
    std::vector<double> steps;
    std::ptrdiff_t first = 0;
};

Cover subtitle_cover(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
                     double scale) {
    Cover cover;
    double earliest = 1e300, latest = -1e300;
    for (std::size_t i = from; i < to; ++i) {
        earliest = std::min(earliest, subtitles[i].start * scale);
        latest = std::max(latest, subtitles[i].end * scale);
    }
    if (!(latest > earliest)) return cover;
    cover.first = std::ptrdiff_t(std::floor(earliest / kCoarseStep));
    cover.steps.assign(std::size_t(std::ptrdiff_t(std::ceil(latest / kCoarseStep)) - cover.first + 1), 0.0);
    for (std::size_t i = from; i < to; ++i) {
        const double start = subtitles[i].start * scale / kCoarseStep - double(cover.first);
        const double end = subtitles[i].end * scale / kCoarseStep - double(cover.first);
        for (auto k = std::size_t(std::max(start, 0.0)); double(k) < end && k < cover.steps.size(); ++k)
            cover.steps[k] += std::min(end, double(k + 1)) - std::max(start, double(k));
    }
    return cover;
}

struct Pair {
    std::size_t subtitle;
    double speech_start;
};

// The map shifted by the offset, within kOnsetReach, that brings the most
// mapped starts of [from, to) within kOnsetWindow of a start of speech.
LinearMap onset_offset(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
                       const std::vector<double>& onsets, LinearMap map) {
    const auto reach = std::size_t(std::lround(kOnsetReach / kSpeechFrameSeconds));
    const auto window = std::size_t(std::lround(kOnsetWindow / kSpeechFrameSeconds));
    std::vector<std::size_t> votes(2 * reach + 1, 0);
    for (std::size_t i = from; i < to; ++i) {
        const double mapped = map(subtitles[i].start);
        for (auto it = std::lower_bound(onsets.begin(), onsets.end(), mapped - kOnsetReach);
             it != onsets.end() && *it <= mapped + kOnsetReach; ++it) {
            const auto shift = std::lround((*it - mapped) / kSpeechFrameSeconds) + std::ptrdiff_t(reach);
            ++votes[std::size_t(std::clamp<std::ptrdiff_t>(shift, 0, std::ptrdiff_t(2 * reach)))];
        }
    }
    std::size_t best = reach, best_votes = 0, in_window = 0;
    for (std::size_t k = 0; k < votes.size() + window; ++k) {
        if (k < votes.size()) in_window += votes[k];
        if (k >= 2 * window + 1) in_window -= votes[k - 2 * window - 1];
        if (k >= window && in_window > best_votes) {
            best_votes = in_window;
            best = k - window;
        }
    }
    map.offset += (double(best) - double(reach)) * kSpeechFrameSeconds;
    return map;
}

// Each subtitle of [from, to) within the film, paired with the start of
// speech nearest its mapped start if one lies within `tolerance`; a start of
// speech goes to the nearer of two subtitles.
std::vector<Pair> paired(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
                         const std::vector<double>& onsets, double length, const LinearMap& map,
                         double tolerance) {
    std::vector<Pair> pairs;
    if (onsets.empty()) return pairs;
    for (std::size_t i = from; i < to; ++i) {
        const double mapped = map(subtitles[i].start);
        if (mapped < 0.0 || mapped >= length) continue;
        const auto after = std::lower_bound(onsets.begin(), onsets.end(), mapped);
        auto nearest = after;
        if (after == onsets.end() || (after != onsets.begin() && mapped - after[-1] < *after - mapped))
            nearest = after - 1;
        if (nearest == onsets.end() || std::abs(*nearest - mapped) > tolerance) continue;
        if (!pairs.empty() && pairs.back().speech_start == *nearest) {
            const double earlier = std::abs(map(subtitles[pairs.back().subtitle].start) - *nearest);
            if (earlier <= std::abs(mapped - *nearest)) continue;
            pairs.pop_back();
        }
        pairs.push_back({i, *nearest});
    }
    return pairs;
}

// The least-squares line through the pairs; only the offset when the pairs
// span too little of the file to tell the scale, or `fixed_scale`.
LinearMap fitted(const std::vector<TimeInterval>& subtitles, const std::vector<Pair>& pairs, LinearMap map,
                 bool fixed_scale) {
    constexpr double kShortestSpan = 60.0;
    if (pairs.empty()) return map;
    const double first = subtitles[pairs.front().subtitle].start;
    const double last = subtitles[pairs.back().subtitle].start;
    double mean_file = 0.0, mean_real = 0.0;
    for (const Pair& pair : pairs) {
        mean_file += subtitles[pair.subtitle].start;
        mean_real += pair.speech_start;
    }
    mean_file /= double(pairs.size());
    mean_real /= double(pairs.size());
    if (!fixed_scale && pairs.size() >= 2 && last - first >= kShortestSpan) {
        double covariance = 0.0, variance = 0.0;
        for (const Pair& pair : pairs) {
            const double file = subtitles[pair.subtitle].start - mean_file;
            covariance += file * (pair.speech_start - mean_real);
            variance += file * file;
        }
        map.scale = covariance / variance;
    }
    map.offset = mean_real - map.scale * mean_file;
    return map;
}

struct Fit {
    LinearMap map;
    std::vector<Pair> pairs;
};

Fit refined(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
            const std::vector<double>& onsets, double length, LinearMap map, bool fixed_scale) {
    std::vector<Pair> pairs;
    for (const double tolerance : kTolerances) {
        pairs = paired(subtitles, from, to, onsets, length, map, tolerance);
        map = fitted(subtitles, pairs, map, fixed_scale);
    }
    return {map, paired(subtitles, from, to, onsets, length, map, kTolerances.back())};
}

std::size_t within_film(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
                        double length, const LinearMap& map) {
    return std::size_t(std::count_if(subtitles.begin() + std::ptrdiff_t(from),
                                     subtitles.begin() + std::ptrdiff_t(to), [&](const TimeInterval& s) {
                                         const double mapped = map(s.start);
                                         return mapped >= 0.0 && mapped < length;
                                     }));
}

struct Aligner {
    const std::vector<TimeInterval>& subtitles;
    const SpeechFrames& speech;
    std::vector<double> onsets = speech.onsets(kSilenceFrames);
    double length = speech.seconds();
    double speech_share =
        speech.count() == 0
            ? 0.0
            : double(speech.speech_between(0, std::ptrdiff_t(speech.count()))) / double(speech.count());

    // The film's speech, correlated with the subtitles' cover by the fast
    // Fourier transform: every offset in one pass.
    Correlator correlator{speech_steps(speech, speech_share), longest_cover()};

    std::size_t longest_cover() const {
        const auto [low, high] = std::minmax_element(kScales.begin(), kScales.end());
        return subtitle_cover(subtitles, 0, subtitles.size(), *high).steps.size() +
               subtitle_cover(subtitles, 0, subtitles.size(), *low).steps.size();
    }

    // The offset within kLargestOffset either way under which the subtitles
    // [from, to) of scale `scale` cover the most speech and the least silence.
    LinearMap coarse(std::size_t from, std::size_t to, double scale) const {
        const Cover cover = subtitle_cover(subtitles, from, to, scale);
        LinearMap best{scale, 0.0};
        if (cover.steps.empty()) return best;
        const std::vector<double> scores = correlator.correlate(cover.steps);
        const auto reach = std::ptrdiff_t(std::lround(kLargestOffset / kCoarseStep));
        const auto moving = std::ptrdiff_t(cover.steps.size());
        double best_score = -1e300;
        // scores[k + moving - 1] puts the cover's step 0 on the film's step
        // k, an offset of (k - first) steps.
        for (std::ptrdiff_t shift = -reach; shift <= reach; ++shift) {
            const std::ptrdiff_t index = cover.first + shift + moving - 1;
            if (index < 0 || index >= std::ptrdiff_t(scores.size())) continue;
            if (scores[std::size_t(index)] > best_score) {
                best_score = scores[std::size_t(index)];
                best.offset = double(shift) * kCoarseStep;
            }
        }
        return best;
    }

    // The best fit of subtitles [from, to) at `scale`.
    Fit search(std::size_t from, std::size_t to, double scale) const {
        return refined(subtitles, from, to, onsets, length,
                       onset_offset(subtitles, from, to, onsets, coarse(from, to, scale)), true);
    }

    double chance(const LinearMap& map, std::size_t count) const {
        if (count == 0) return 0.0;
        double met = 0.0;
        for (const double shift : kChanceShifts) {
            const LinearMap shifted{map.scale, map.offset + shift};
            met += double(
                paired(subtitles, 0, subtitles.size(), onsets, length, shifted, kTolerances.back()).size());
        }
        return met / double(kChanceShifts.size()) / double(count);
    }

    // Whether the subtitles from some point on (or up to it) fit another
    // map of the same scale, shifted by a cut: tried when the found map
    // leaves one end of the file unmatched.
    std::optional<MapBreak> cut(const Fit& fit) const {
        std::vector<std::size_t> inside;
        for (std::size_t i = 0; i < subtitles.size(); ++i) {
            const double mapped = fit.map(subtitles[i].start);
            if (mapped >= 0.0 && mapped < length) inside.push_back(i);
        }
        if (inside.size() < 2 * kSmallestPart) return std::nullopt;
        std::vector<bool> met(subtitles.size(), false);
        for (const Pair& pair : fit.pairs) met[pair.subtitle] = true;
        // The point that best parts matched subtitles from unmatched ones.
        std::size_t matched_before = 0, best_point = 0;
        long best_balance = 0;
        const long total = long(fit.pairs.size());
        bool earlier_fits = true;
        for (std::size_t k = 0; k < inside.size(); ++k) {
            if (k >= kSmallestPart && inside.size() - k >= kSmallestPart) {
                const long before = long(matched_before), after = total - before;
                const long unmatched_after = long(inside.size() - k) - after;
                const long unmatched_before = long(k) - before;
                if (before + unmatched_after > best_balance) {
                    best_balance = before + unmatched_after;
                    best_point = k;
                    earlier_fits = true;
                }
                if (after + unmatched_before > best_balance) {
                    best_balance = after + unmatched_before;
                    best_point = k;
                    earlier_fits = false;
                }
            }
            if (met[inside[k]]) ++matched_before;
        }
        if (best_point == 0) return std::nullopt;
        // Only a part that the map leaves mostly unmatched is looked at again.
        const std::size_t poor_count = earlier_fits ? inside.size() - best_point : best_point;
        const std::size_t poor_matched = std::size_t(
            std::count_if(inside.begin() + std::ptrdiff_t(earlier_fits ? best_point : 0),
                          inside.begin() + std::ptrdiff_t(earlier_fits ? inside.size() : best_point),
                          [&](std::size_t i) { return bool(met[i]); }));
        if (double(poor_matched) > kMostMatchedInACutPart * double(poor_count)) return std::nullopt;
        const std::size_t split = inside[best_point];
        const std::size_t from = earlier_fits ? split : 0;
        const std::size_t to = earlier_fits ? subtitles.size() : split;
        const Fit other = search(from, to, fit.map.scale);
        const std::size_t count = within_film(subtitles, from, to, length, other.map);
        if (count < kSmallestPart || double(other.pairs.size()) < 0.5 * double(count)) return std::nullopt;
        const double step =
            earlier_fits ? other.map.offset - fit.map.offset : fit.map.offset - other.map.offset;
        if (std::abs(step) < kSmallestStep) return std::nullopt;
        // The later part starts at the first subtitle its own map meets
        // better than the earlier part's map does.
        const LinearMap& earlier = earlier_fits ? fit.map : other.map;
        const LinearMap& later = earlier_fits ? other.map : fit.map;
        const auto earlier_pairs =
            paired(subtitles, 0, subtitles.size(), onsets, length, earlier, kTolerances.back());
        const auto later_pairs =
            paired(subtitles, 0, subtitles.size(), onsets, length, later, kTolerances.back());
        // Earlier matches before i plus later matches from i on, at its most:
        // where the earlier map stops meeting the speech. Subtitles that
        // neither meets (those of a scene cut out) leave it a few lines loose.
        std::vector<long> score(subtitles.size() + 1, 0);
        for (const Pair& pair : earlier_pairs) score[pair.subtitle + 1] += 1;
        for (std::size_t i = 1; i <= subtitles.size(); ++i) score[i] += score[i - 1];
        std::vector<long> later_from(subtitles.size() + 1, 0);
        for (const Pair& pair : later_pairs) later_from[pair.subtitle] += 1;
        for (std::size_t i = subtitles.size(); i-- > 0;) later_from[i] += later_from[i + 1];
        std::size_t first_later = 0;
        for (std::size_t i = 1; i < subtitles.size(); ++i) {
            if (score[i] + later_from[i] > score[first_later] + later_from[first_later]) first_later = i;
        }
        return MapBreak{subtitles[first_later].start, step, earlier_fits};
    }
};

}  // namespace

SpeechMatch match_speech(const std::vector<TimeInterval>& subtitles, const SpeechFrames& speech) {
    SpeechMatch match;
    if (subtitles.size() < 2) {
        match.refusal = MatchRefusal::TooFew;
        return match;
    }
    if (speech.count() == 0) {
        match.refusal = MatchRefusal::NoMatch;
        return match;
    }
    const Aligner aligner{subtitles, speech};
    match.speech_starts = aligner.onsets.size();
    Fit best;
    for (const double scale : kScales) {
        Fit fit = aligner.search(0, subtitles.size(), scale);
        if (fit.pairs.size() > best.pairs.size()) best = std::move(fit);
    }
    // A cut is looked for at the frame-rate scale: a fitted scale would bend
    // to take in a little of both parts. Without one, the scale is fitted.
    const std::optional<MapBreak> cut = aligner.cut(best);
    if (!cut) {
        Fit free = refined(subtitles, 0, subtitles.size(), aligner.onsets, aligner.length, best.map, false);
        if (free.pairs.size() >= best.pairs.size()) best = std::move(free);
    }
    SyncPoints& points = match.points;
    points.map = best.map;
    match.within_film = within_film(subtitles, 0, subtitles.size(), aligner.length, best.map);
    if (match.within_film > 0) {
        match.share = double(best.pairs.size()) / double(match.within_film);
        match.chance = aligner.chance(best.map, match.within_film);
    }
    const bool clear = best.pairs.size() >= kFewestMatched && match.share >= kLeastShare &&
                       match.share - match.chance >= kLeastMargin &&
                       chance_tail(best.pairs.size(), match.within_film, match.chance) < kMostChanceTail;
    if (!clear) {
        match.refusal = MatchRefusal::NoMatch;
        return match;
    }
    points.first = best.pairs.front().subtitle;
    points.last = best.pairs.back().subtitle;
    points.file_matched = points.real_matched = best.pairs.size();
    std::vector<double> errors;
    for (const Pair& pair : best.pairs)
        errors.push_back(std::abs(best.map(subtitles[pair.subtitle].start) - pair.speech_start));
    std::sort(errors.begin(), errors.end());
    points.largest_error = errors.back();
    points.median_error = errors[errors.size() / 2];
    points.cut = cut;
    return match;
}

}  // namespace cuewright
