#include "core/subtitles/usual_entry.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "core/text/characters.h"
#include "core/text/numbers.h"

namespace cuewright {

namespace {

// Each digit the highest one its place may hold: minutes and seconds are at
// most 59.
constexpr std::string_view kTimeLineShape = "99:59:59,999 --> 99:59:59,999";

// The first CR, LF or ">" at or after `at`, or the end: a text line ends at
// the first of them or is not usual. Sixteen bytes at a time where the
// processor has the instructions for it.
std::size_t next_stop(std::string_view bytes, std::size_t at) {
    const char* const first = bytes.data();
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i arrow_end = _mm_set1_epi8('>');
    for (; at + 16 <= bytes.size(); at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + at));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)),
                                           _mm_cmpeq_epi8(chunk, arrow_end));
        const int hits = _mm_movemask_epi8(stops);
        if (hits != 0) return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
#endif
    for (; at < bytes.size(); ++at)
        if (first[at] == '\r' || first[at] == '\n' || first[at] == '>') return at;
    return bytes.size();
}

// How many digits stand at `at`, sixteen bytes at a time where the
// processor has the instructions for it.
std::size_t digits_at(std::string_view bytes, std::size_t at) {
    const char* const first = bytes.data();
    std::size_t end = at;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    for (; end + 16 <= bytes.size(); end += 16) {
        // Less '0', unsigned: a digit is no higher than 9.
        const __m128i offset =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + end)), zero);
        const int digits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset));
        const auto others = static_cast<unsigned>(~digits & 0xFFFF);
        if (others != 0) return end + static_cast<std::size_t>(std::countr_zero(others)) - at;
    }
#endif
    while (end < bytes.size() && is_digit(first[end])) ++end;
    return end - at;
}

bool line_end_at(std::string_view bytes, std::size_t at) {
    return at + 1 < bytes.size() && bytes[at] == '\r' && bytes[at + 1] == '\n';
}

// Whether the bytes from `line` up to its first stop `stop` are a usual text
// line: not empty, no space or tab at either end, no ";" first, and no
// number unless `number_allowed`. The one rule of every reading of an entry.
[[gnu::always_inline]] inline bool is_usual_text_line(const char* line, const char* stop,
                                                      bool number_allowed) {
    if (stop == line) return false;
    const char front = *line;
    if (is_blank(front) || is_blank(stop[-1]) || front == ';') return false;
    // Only a line that starts as a number can be one.
    const bool may_be_number = is_digit(front) || front == '-' || front == '+' || front == '.';
    return number_allowed || !may_be_number || !is_number_text({line, static_cast<std::size_t>(stop - line)});
}

// The 29 bytes at `line` hold kTimeLineShape's separators, and digits no
// higher than its own where it has digits.
bool is_usual_time_line(const char* line) {
#if defined(__SSE2__) || defined(_M_X64)
    // Two overlapping loads cover the line. The bytes less '0', unsigned, are
    // no higher than the shape's own in a digit's place; elsewhere the bytes
    // are the shape's.
    const auto lanes = [line](std::size_t from) {
        const __m128i zero = _mm_set1_epi8('0');
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + from));
        const __m128i shape = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTimeLineShape.data() + from));
        const __m128i highest = _mm_sub_epi8(shape, zero);
        const __m128i digit_place = _mm_cmpeq_epi8(_mm_min_epu8(highest, _mm_set1_epi8(9)), highest);
        const __m128i offset = _mm_sub_epi8(bytes, zero);
        const __m128i digit_fits = _mm_cmpeq_epi8(_mm_min_epu8(offset, highest), offset);
        const __m128i same = _mm_cmpeq_epi8(bytes, shape);
        return _mm_movemask_epi8(
            _mm_or_si128(_mm_and_si128(digit_place, digit_fits), _mm_andnot_si128(digit_place, same)));
    };
    return lanes(0) == 0xFFFF && lanes(kTimeLineShape.size() - 16) == 0xFFFF;
#else
    for (std::size_t i = 0; i < kTimeLineShape.size(); ++i) {
        const char wanted = kTimeLineShape[i];
        if (is_digit(wanted) ? !is_digit(line[i]) || line[i] > wanted : line[i] != wanted) return false;
    }
    return true;
#endif
}

// The first stop of a text line (next_stop), sixteen bytes at a time, as
// every x86-64 processor can.
struct NarrowStops {
    [[gnu::always_inline]] static std::size_t next(std::string_view bytes) { return next_stop(bytes, 0); }
    // A usual time line and its CR LF at `line`, where 31 bytes lie before `end`.
    [[gnu::always_inline]] static bool usual_time_line(const char* line, const char* /*end*/) {
        return is_usual_time_line(line) && line[kTimeLineShape.size()] == '\r' &&
               line[kTimeLineShape.size() + 1] == '\n';
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define CUEWRIGHT_WIDE_STOPS 1
// Thirty-two bytes at a time, for a processor with AVX2: half the
// instructions per byte.
struct WideStops {
    [[gnu::target("avx2")]] static std::size_t next(std::string_view bytes) {
        const char* const first = bytes.data();
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i arrow_end = _mm256_set1_epi8('>');
        std::size_t at = 0;
        for (; at + 32 <= bytes.size(); at += 32) {
            const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + at));
            const auto stops = static_cast<unsigned>(_mm256_movemask_epi8(
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(chunk, cr), _mm256_cmpeq_epi8(chunk, lf)),
                                _mm256_cmpeq_epi8(chunk, arrow_end))));
            if (stops != 0) return at + static_cast<std::size_t>(std::countr_zero(stops));
        }
        return next_stop(bytes, at);
    }
    // The same in one look where 32 bytes lie before `end`: each byte less
    // the lowest its place holds, unsigned, is no more than the span of that
    // place (a digit's highest less '0'; 0 where the byte is fixed; any byte
    // after the CR LF).
    [[gnu::target("avx2")]] static bool usual_time_line(const char* line, const char* end) {
        if (end - line < 32) return NarrowStops::usual_time_line(line, end);
        static constexpr char kLowest[33] = "00:00:00,000 --> 00:00:00,000\r\n\0";
        static constexpr char kSpan[33] = "\x09\x09\0\x05\x09\0\x05\x09\0\x09\x09\x09\0\0\0\0\0"
                                          "\x09\x09\0\x05\x09\0\x05\x09\0\x09\x09\x09\0\0\xFF";
        const __m256i offset = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(line)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLowest)));
        const __m256i fits =
            _mm256_cmpeq_epi8(_mm256_min_epu8(offset,
                                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kSpan))),
                              offset);
        return _mm256_movemask_epi8(fits) == -1;
    }
};
#endif

// The head of a usual entry (any empty lines, the index line, the time
// line) at `at`: where the CR LF ending its time line ends, or null.
template <class Stops>
const char* head_at(const char* at, const char* end, UsualPlace& place) {
    const auto line_end = [end](const char* p) { return end - p >= 2 && p[0] == '\r' && p[1] == '\n'; };
    place.lines = 0;
    while (line_end(at)) {
        at += kLineEnd.size();
        ++place.lines;
    }
    const char* const index = at;
    at += digits_at({at, static_cast<std::size_t>(end - at)}, 0);
    if (at == index || !line_end(at)) return nullptr;
    at += kLineEnd.size();
    if (static_cast<std::size_t>(end - at) < kTimeLineShape.size() + kLineEnd.size() ||
        !Stops::usual_time_line(at, end))
        return nullptr;
    place.time_line = at;
    place.lines += 2;
    return at + kTimeLineShape.size() + kLineEnd.size();
}

// Then its text lines and closing empty line: where the entry ends, or null.
template <class Stops>
const char* body_at(const char* at, const char* end, UsualPlace& place) {
    place.texts = at;
    for (bool first = true;; first = false) {
        const std::string_view rest(at, static_cast<std::size_t>(end - at));
        const char* const stop = at + Stops::next(rest);
        if (end - stop < 2 || stop[0] != '\r' || stop[1] != '\n' || !is_usual_text_line(at, stop, first))
            return nullptr;
        if (first) place.first_end = stop;
        place.last = at;
        at = stop + kLineEnd.size();
        ++place.lines;
        if (end - at < 2) return nullptr;
        if (at[0] == '\r' && at[1] == '\n') break;
    }
    place.texts_end = at;
    ++place.lines;
    return at + kLineEnd.size();
}

template <class Stops>
UsualRow row_of(const char* at, const char* end, std::span<UsualPlace> places) {
    UsualRow row;
    UsualPlace ahead;
    bool waiting = false;  // an entry found waits for the head after it
    for (;;) {
        const char* const body = head_at<Stops>(at, end, ahead);
        if (body == nullptr) {
            row.stopped = true;
            return row;
        }
        // Taken only where the next entry starts as usually too.
        if (waiting) ++row.count;
        if (row.count == places.size()) return row;
        UsualPlace& place = places[row.count];
        place = ahead;
        at = place.end = body_at<Stops>(body, end, place);
        if (at == nullptr) {
            row.stopped = true;
            return row;
        }
        waiting = true;
    }
}

#ifdef CUEWRIGHT_WIDE_STOPS
// The row and all it calls compiled for AVX2, as one function.
[[gnu::target("avx2"), gnu::flatten]] UsualRow usual_row_wide(const char* at, const char* end,
                                                              std::span<UsualPlace> places) {
    return row_of<WideStops>(at, end, places);
}
#endif

}  // namespace

std::optional<UsualEntry> usual_head(std::string_view bytes) {
    UsualEntry entry;
    std::size_t at = 0;
    while (line_end_at(bytes, at)) {
        at += kLineEnd.size();
        ++entry.lines;
    }
    const std::size_t index_at = at;
    while (at < bytes.size() && is_digit(bytes[at])) ++at;
    if (at == index_at || !line_end_at(bytes, at)) return std::nullopt;
    entry.index = bytes.substr(index_at, at - index_at);
    at += kLineEnd.size();
    entry.head = bytes.substr(index_at, at - index_at);
    ++entry.lines;

    if (bytes.size() - at < kTimeLineShape.size() + kLineEnd.size() ||
        !is_usual_time_line(bytes.data() + at) || !line_end_at(bytes, at + kTimeLineShape.size()))
        return std::nullopt;
    entry.time_line = bytes.substr(at, kTimeLineShape.size());
    entry.time_line_number = ++entry.lines;
    entry.size = at + kTimeLineShape.size() + kLineEnd.size();
    return entry;
}

std::optional<UsualBody> usual_body(std::string_view bytes, bool first_may_be_number) {
    UsualBody body;
    std::size_t at = 0;
    for (bool first = true;; first = false) {
        const std::size_t end = next_stop(bytes, at);
        if (!line_end_at(bytes, end) ||
            !is_usual_text_line(bytes.data() + at, bytes.data() + end, first && first_may_be_number))
            return std::nullopt;
        at = end + kLineEnd.size();
        ++body.lines;
        if (line_end_at(bytes, at)) break;
    }
    body.texts = bytes.substr(0, at);
    body.size = at + kLineEnd.size();
    ++body.lines;
    return body;
}

bool add_usual_body(std::string_view bytes, UsualEntry& entry) {
    const auto body = usual_body(bytes.substr(entry.size), true);
    if (!body) return false;
    entry.body = *body;
    entry.tail = bytes.substr(entry.size - kLineEnd.size(), kLineEnd.size() + body->texts.size());
    entry.size += body->size;
    entry.lines += body->lines;
    return true;
}

std::optional<FollowingEntry> following_usual_entry(std::string_view bytes) {
    constexpr std::size_t kIndexAt = kLineEnd.size();
    if (!line_end_at(bytes, 0)) return std::nullopt;
    const std::size_t index_size = digits_at(bytes, kIndexAt);
    std::size_t at = kIndexAt + index_size;
    if (index_size == 0 || !line_end_at(bytes, at) || (index_size == 1 && bytes[kIndexAt] == '1'))
        return std::nullopt;
    FollowingEntry entry;
    entry.time_line_at = at + kLineEnd.size();
    at = entry.time_line_at + kTimeLineShape.size();
    if (bytes.size() < at + kLineEnd.size() || !is_usual_time_line(bytes.data() + entry.time_line_at) ||
        !line_end_at(bytes, at))
        return std::nullopt;
    at += kLineEnd.size();
    entry.lines = 3;
    for (bool first = true;; first = false) {
        const std::size_t end = next_stop(bytes, at);
        if (!line_end_at(bytes, end) || !is_usual_text_line(bytes.data() + at, bytes.data() + end, first))
            return std::nullopt;
        at = end + kLineEnd.size();
        ++entry.lines;
        if (line_end_at(bytes, at)) break;
    }
    entry.size = at;
    return entry;
}

std::optional<UsualEntry> usual_entry(std::string_view bytes) {
    auto entry = usual_head(bytes);
    if (!entry || !add_usual_body(bytes, *entry)) return std::nullopt;
    return entry;
}

UsualRow usual_row(const char* at, const char* end, std::span<UsualPlace> places, ScanSteps steps) {
#ifdef CUEWRIGHT_WIDE_STOPS
    if (steps == ScanSteps::Widest && __builtin_cpu_supports("avx2")) return usual_row_wide(at, end, places);
#endif
    return row_of<NarrowStops>(at, end, places);
}

}  // namespace cuewright
