#include "core/matching/speech_alignment.h"

#include <algorithm>
#include <array>
#include <cmath>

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
// A part of the film that a second map fits, a cut or an ad break away.
constexpr std::size_t kSmallestPart = 5;
constexpr double kSmallestStep = 2.0;
constexpr double kMostMatchedInACutPart = 0.3;

std::ptrdiff_t frame_at(double seconds) {
    return std::ptrdiff_t(std::lround(seconds / kSpeechFrameSeconds));
}

// How much more the mapped subtitles lie over speech than they would over
// the film's average, in frames: high when they fall on speech and their
// gaps on silence.
double overlap(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
               const SpeechFrames& speech, double speech_share, const LinearMap& map) {
    const auto frames = std::ptrdiff_t(speech.count());
    double score = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const std::ptrdiff_t start = std::max<std::ptrdiff_t>(frame_at(map(subtitles[i].start)), 0);
        const std::ptrdiff_t end = std::min(frame_at(map(subtitles[i].end)), frames);
        if (end > start)
            score += double(speech.speech_between(start, end)) - speech_share * double(end - start);
    }
    return score;
}

// The offset in [low, high] by `step` under which the subtitles [from, to)
// of scale `scale` overlap speech most.
LinearMap best_offset(const std::vector<TimeInterval>& subtitles, std::size_t from, std::size_t to,
                      const SpeechFrames& speech, double speech_share, double scale, double low, double high,
                      double step) {
    LinearMap best{scale, low};
    double best_score = -1e300;
    const auto steps = std::size_t(std::lround((high - low) / step));
    for (std::size_t k = 0; k <= steps; ++k) {
        const LinearMap map{scale, low + double(k) * step};
        const double score = overlap(subtitles, from, to, speech, speech_share, map);
        if (score > best_score) {
            best_score = score;
            best = map;
        }
    }
    return best;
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

    // The best fit of subtitles [from, to) at `scale`.
    Fit search(std::size_t from, std::size_t to, double scale) const {
        const LinearMap coarse = best_offset(subtitles, from, to, speech, speech_share, scale,
                                             -kLargestOffset, kLargestOffset, kCoarseStep);
        return refined(subtitles, from, to, onsets, length, onset_offset(subtitles, from, to, onsets, coarse),
                       true);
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
                       match.share - match.chance >= kLeastMargin;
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
