#include "core/subtitles/joined_entries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "core/files/line_output.h"
#include "core/subtitles/line_reader.h"
#include "core/text/characters.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace cuewright {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Longer lines are left to the line-by-line reading, so that an entry copied
// in one pass has a bound.
constexpr std::size_t kLongestCopied = 1024;
// The empty line before an entry and its number line: CR LF, up to twenty
// digits, CR LF, within a fixed width copied whole.
constexpr std::size_t kNumberWidth = 32;
constexpr std::size_t kLargestCopiedEntry = kNumberWidth + 2 * (kLongestCopied + kLineEnd.size());
// The bytes gathered before they are handed on: small enough to stay in the
// processor's cache while the output copies them into its block, whose own
// thread writes it while the next block fills.
constexpr std::size_t kRun = std::size_t{64} * 1024;

// The next entry's number as the lines that start the entry, its digits
// counted up in place.
class EntryNumber {
public:
    // The number line, after an empty line unless it is the first entry's.
    // Its bytes run on to a fixed width, kNumberWidth - 2 from the start.
    std::string_view lines(bool first) const {
        return first ? std::string_view(text_ + 2, digits_ + 2) : std::string_view(text_, digits_ + 4);
    }

    void advance() {
        char* const first = text_ + 2;
        std::size_t at = digits_;
        while (at > 0 && first[at - 1] == '9') first[--at] = '0';
        if (at > 0) {
            ++first[at - 1];
            return;
        }
        // 9...9 became 0...0: a digit more.
        first[0] = '1';
        first[digits_++] = '0';
        first[digits_] = '\r';
        first[digits_ + 1] = '\n';
    }

private:
    char text_[kNumberWidth] = {'\r', '\n', '1', '\r', '\n'};
    std::size_t digits_ = 1;
};

// The bytes written, gathered into runs of kRun or more.
class Runs {
public:
    explicit Runs(const ByteSink& write) : write_(write), block_(new char[kCapacity]) {}

    // Where entries copied in one pass go, up to the end of the run: each
    // starts before it and takes kLargestCopiedEntry bytes at most. Handing
    // on the run first when it is full.
    char* room() {
        if (used_ >= kRun) hand_on();
        return block_.get() + used_;
    }
    const char* run_end() const { return block_.get() + kRun; }
    // The bytes up to `end` are written.
    void written_to(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

    void put(std::string_view bytes) {
        while (used_ + bytes.size() > kCapacity) {
            const std::size_t part = kCapacity - used_;
            std::memcpy(block_.get() + used_, bytes.data(), part);
            used_ = kCapacity;
            hand_on();
            bytes.remove_prefix(part);
        }
        if (!bytes.empty()) std::memcpy(block_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }

    void hand_on() {
        if (used_ > 0) write_({block_.get(), used_});
        used_ = 0;
    }

private:
    static constexpr std::size_t kCapacity = kRun + kLargestCopiedEntry;

    const ByteSink& write_;
    std::unique_ptr<char[]> block_;  // not value-initialised: only what is written is read
    std::size_t used_ = 0;
};

// The copy of a line: the bytes at the start of `bytes` up to the first CR
// or LF are copied to `to` in the same pass that finds it, and its offset is
// given; kNone where `bytes` holds none. At most bytes.size() bytes are
// written. The steps are as wide as the processor allows; the bytes left
// after them, byte by byte.
std::size_t copy_line_rest(std::string_view bytes, char* to, std::size_t at) {
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        to[at] = c;
        if (c == '\r' || c == '\n') return at;
    }
    return kNone;
}

#if defined(__SSE2__) || defined(_M_X64)
// Where sixteen bytes hold a CR or an LF, as a mask of bytes.
__m128i line_ends(__m128i bytes) {
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
}

// The first of them, of bytes holding one.
std::size_t first_end(__m128i ends) {
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(ends))));
}
#endif

// Sixteen bytes at a time, two at once, as every x86-64 processor can.
struct NarrowSteps {
    // Inlined: it is the heart of the loop.
    [[gnu::always_inline]] static std::size_t copy_line(std::string_view bytes, char* to) {
        std::size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
        const char* const from = bytes.data();
        for (; at + 32 <= bytes.size(); at += 32) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at + 16), high);
            // One test for both halves; which half, once a line ends.
            const __m128i low_ends = line_ends(low);
            const __m128i high_ends = line_ends(high);
            if (_mm_movemask_epi8(_mm_or_si128(low_ends, high_ends)) != 0)
                return _mm_movemask_epi8(low_ends) != 0 ? at + first_end(low_ends)
                                                        : at + 16 + first_end(high_ends);
        }
        if (at + 16 <= bytes.size()) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), chunk);
            const __m128i ends = line_ends(chunk);
            if (_mm_movemask_epi8(ends) != 0) return at + first_end(ends);
            at += 16;
        }
#endif
        return copy_line_rest(bytes, to, at);
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define CUEWRIGHT_WIDE_STEPS 1
// Thirty-two bytes at a time, for a processor with AVX2: half the
// instructions per byte.
struct WideSteps {
    [[gnu::target("avx2")]] static std::size_t copy_line(std::string_view bytes, char* to) {
        const char* const from = bytes.data();
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        std::size_t at = 0;
        for (; at + 32 <= bytes.size(); at += 32) {
            const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + at));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + at), chunk);
            const auto ends = static_cast<unsigned>(_mm256_movemask_epi8(
                _mm256_or_si256(_mm256_cmpeq_epi8(chunk, cr), _mm256_cmpeq_epi8(chunk, lf))));
            if (ends != 0) return at + static_cast<std::size_t>(std::countr_zero(ends));
        }
        if (at + 16 <= bytes.size()) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), chunk);
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm256_castsi256_si128(cr)),
                                              _mm_cmpeq_epi8(chunk, _mm256_castsi256_si128(lf)));
            if (_mm_movemask_epi8(ends) != 0)
                return at + static_cast<std::size_t>(
                                std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(ends))));
            at += 16;
        }
        return copy_line_rest(bytes, to, at);
    }
};
#endif

// What the first and last bytes of a line may be for the line to be copied
// as it stands: a text line starts with no blank, no ";" and
// no line end (it is not empty) and ends with no blank; a time line starts
// with no ";" and no line end.
enum EdgeFlags : unsigned char { kNoTextStart = 1, kNoTextEnd = 2, kNoTimeStart = 4 };
constexpr std::array<unsigned char, 256> kEdges = [] {
    std::array<unsigned char, 256> edges{};
    for (std::size_t c = 0; c < edges.size(); ++c)
        if (is_blank(static_cast<char>(c))) edges[c] = kNoTextStart | kNoTextEnd;
    for (const char c : {';', '\r', '\n'}) edges[static_cast<unsigned char>(c)] = kNoTextStart | kNoTimeStart;
    return edges;
}();

unsigned edge(char c) {
    return kEdges[static_cast<unsigned char>(c)];
}

// The two inputs' blocks: where the next lines start and where the bytes
// read end.
struct Blocks {
    const char* time;
    const char* time_stop;
    const char* text;
    const char* text_stop;
};

// The bytes of the line at `line` whose terminator stands `end` bytes in,
// with that terminator; 0 where a CR ends the bytes read, for whether an LF
// follows is not known yet.
std::size_t through_terminator(const char* line, std::size_t end, const char* stop) {
    const char* const terminator = line + end;
    if (*terminator == '\n') return end + 1;
    if (terminator + 1 == stop) return 0;
    return end + 1 + (terminator[1] == '\n' ? 1 : 0);
}

// Copies entries to `out` while the next text line and time line lie whole
// in the blocks and each is what Next_Line or Next_Time would give as it
// stands, and while `out` is before `out_end`. Gives where the copies end;
// `blocks` moves past the lines taken, `copied` counts the entries. Calls
// nothing, so that the loop keeps its state in registers.
template <class Steps>
char* copy_entries(Blocks& blocks, std::size_t& copied, EntryNumber& number, char* out, const char* out_end) {
    Blocks at = blocks;
    std::size_t entries = 0;
    while (out < out_end) {
        const auto time_size = std::min(static_cast<std::size_t>(at.time_stop - at.time), kLongestCopied);
        const auto text_size = std::min(static_cast<std::size_t>(at.text_stop - at.text), kLongestCopied);
        if (time_size == 0 || text_size == 0 || (edge(*at.time) & kNoTimeStart) != 0 ||
            (edge(*at.text) & kNoTextStart) != 0)
            break;

        const std::string_view head = number.lines(false);
        std::memcpy(out, head.data(), kNumberWidth - 2);
        char* line = out + head.size();

        const std::size_t time_end = Steps::copy_line({at.time, time_size}, line);
        if (time_end == kNone) break;
        const std::size_t time_taken = through_terminator(at.time, time_end, at.time_stop);
        if (time_taken == 0) break;
        line += time_end;
        std::memcpy(line, kLineEnd.data(), kLineEnd.size());
        line += kLineEnd.size();

        const std::size_t text_end = Steps::copy_line({at.text, text_size}, line);
        if (text_end == kNone || (edge(at.text[text_end - 1]) & kNoTextEnd) != 0) break;
        const std::size_t text_taken = through_terminator(at.text, text_end, at.text_stop);
        if (text_taken == 0) break;
        line += text_end;
        std::memcpy(line, kLineEnd.data(), kLineEnd.size());

        out = line + kLineEnd.size();
        at.time += time_taken;
        at.text += text_taken;
        number.advance();
        ++entries;
    }
    blocks = at;
    copied += entries;
    return out;
}

#ifdef CUEWRIGHT_WIDE_STEPS
// The loop and all it calls compiled for AVX2, as one function.
[[gnu::target("avx2"), gnu::flatten]] char* copy_entries_wide(Blocks& blocks, std::size_t& copied,
                                                              EntryNumber& number, char* out,
                                                              const char* out_end) {
    return copy_entries<WideSteps>(blocks, copied, number, out, out_end);
}
#endif

// copy_entries in `steps`, the widest ones where the processor has them.
char* copy_entries_in(CopySteps steps, Blocks& blocks, std::size_t& copied, EntryNumber& number, char* out,
                      const char* out_end) {
#ifdef CUEWRIGHT_WIDE_STEPS
    if (steps == CopySteps::Widest && __builtin_cpu_supports("avx2"))
        return copy_entries_wide(blocks, copied, number, out, out_end);
#endif
    return copy_entries<NarrowSteps>(blocks, copied, number, out, out_end);
}

// Entries while the next text line and time line lie whole in their
// inputs' blocks and each is what Next_Line or Next_Time would give as it
// stands. Stops at the first pair that is not, having taken neither. Never
// the first entry, which has no empty line before it.
void copy_usual_entries(LineInput& texts, LineInput& times, Runs& runs, EntryNumber& number,
                        JoinedCounts& counts, CopySteps steps) {
    if (counts.entries == 0) return;
    const std::string_view time_block = times.unread();
    const std::string_view text_block = texts.unread();
    Blocks blocks{time_block.data(), time_block.data() + time_block.size(), text_block.data(),
                  text_block.data() + text_block.size()};
    std::size_t copied = 0;
    for (;;) {
        const char* const run_end = runs.run_end();
        const char* const end = copy_entries_in(steps, blocks, copied, number, runs.room(), run_end);
        runs.written_to(end);
        if (end < run_end) break;
    }
    times.take(static_cast<std::size_t>(blocks.time - time_block.data()), copied);
    texts.take(static_cast<std::size_t>(blocks.text - text_block.data()), copied);
    counts.entries += copied;
    counts.text_lines += copied;
    counts.time_lines += copied;
}

}  // namespace

JoinedCounts join_entries(LineInput& texts, LineInput& times, const ByteSink& write, EntryReading reading,
                          CopySteps steps) {
    JoinedCounts counts;
    Runs runs(write);
    EntryNumber number;
    for (;;) {
        if (reading == EntryReading::Whole) copy_usual_entries(texts, times, runs, number, counts, steps);
        const auto text = Next_Line(texts);
        if (!text) {
            while (Next_Time(times)) ++counts.time_lines;
            break;
        }
        ++counts.text_lines;
        const auto time = Next_Time(times);
        if (!time) {
            while (Next_Line(texts)) ++counts.text_lines;
            break;
        }
        ++counts.time_lines;
        runs.put(number.lines(counts.entries == 0));
        runs.put(*time);
        runs.put(kLineEnd);
        runs.put(*text);
        runs.put(kLineEnd);
        number.advance();
        ++counts.entries;
    }
    runs.hand_on();
    return counts;
}

}  // namespace cuewright
