#include "core/subtitles/joined_entries.h"

#include <bit>
#include <cstring>
#include <memory>

#include "core/files/line_output.h"
#include "core/subtitles/line_reader.h"
#include "core/text/characters.h"

#if defined(__SSE2__) || defined(_M_X64)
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
// The bytes gathered before they are handed on: as large as an output's
// block, which an output then writes straight from here.
constexpr std::size_t kRun = std::size_t{1024} * 1024;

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

    // Where an entry copied in one pass goes: kLargestCopiedEntry bytes at
    // least, kept by advance().
    char* room() {
        if (used_ >= kRun) hand_on();
        return block_.get() + used_;
    }
    void advance(std::size_t bytes) { used_ += bytes; }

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

// Copies the line at the start of `bytes` to `to` in the same pass that
// finds its terminator (CR or LF), sixteen bytes at a time where the
// processor can, and gives the terminator's offset; kNone where `bytes` holds
// none. Writes at most bytes.size() bytes.
std::size_t copy_line(std::string_view bytes, char* to) {
    const char* const from = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; at + 16 <= size; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), chunk);
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (hits != 0) return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
#endif
    for (; at < size; ++at) {
        const char c = from[at];
        to[at] = c;
        if (c == '\r' || c == '\n') return at;
    }
    return kNone;
}

// The bytes of a line whose terminator stands at `end` of `bytes`, with that
// terminator; 0 where a CR ends `bytes`, for whether an LF follows is not
// known yet.
std::size_t through_terminator(std::string_view bytes, std::size_t end) {
    if (bytes[end] == '\n') return end + 1;
    if (end + 1 == bytes.size()) return 0;
    return end + 1 + (bytes[end + 1] == '\n' ? 1 : 0);
}

// Whether Next_Line gives the line as it stands: not empty, no comment,
// nothing to trim.
bool is_plain_text(std::string_view line) {
    return !line.empty() && !is_blank(line.front()) && line.front() != ';' && !is_blank(line.back());
}

// Entries while the next text line and time line lie whole in their
// inputs' blocks and each is what Next_Line or Next_Time would give as it
// stands. Stops, taking nothing, at the first pair that is not.
void copy_usual_entries(LineInput& texts, LineInput& times, Runs& runs, EntryNumber& number,
                        JoinedCounts& counts) {
    std::size_t entries = counts.entries;
    for (;;) {
        const std::string_view time_bytes = times.unread().substr(0, kLongestCopied);
        const std::string_view text_bytes = texts.unread().substr(0, kLongestCopied);
        if (time_bytes.empty() || text_bytes.empty()) break;

        char* const out = runs.room();
        const std::string_view head = number.lines(entries == 0);
        std::memcpy(out, head.data(), kNumberWidth - 2);
        char* at = out + head.size();

        const std::size_t time_end = copy_line(time_bytes, at);
        if (time_end == kNone || time_end == 0 || time_bytes.front() == ';') break;
        const std::size_t time_taken = through_terminator(time_bytes, time_end);
        if (time_taken == 0) break;
        at += time_end;
        std::memcpy(at, kLineEnd.data(), kLineEnd.size());
        at += kLineEnd.size();

        const std::size_t text_end = copy_line(text_bytes, at);
        if (text_end == kNone || !is_plain_text(text_bytes.substr(0, text_end))) break;
        const std::size_t text_taken = through_terminator(text_bytes, text_end);
        if (text_taken == 0) break;
        at += text_end;
        std::memcpy(at, kLineEnd.data(), kLineEnd.size());
        at += kLineEnd.size();

        runs.advance(static_cast<std::size_t>(at - out));
        times.take(time_taken, 1);
        texts.take(text_taken, 1);
        number.advance();
        ++entries;
    }
    const std::size_t copied = entries - counts.entries;
    counts.entries = entries;
    counts.text_lines += copied;
    counts.time_lines += copied;
}

}  // namespace

JoinedCounts join_entries(LineInput& texts, LineInput& times, const ByteSink& write, EntryReading reading) {
    JoinedCounts counts;
    Runs runs(write);
    EntryNumber number;
    for (;;) {
        if (reading == EntryReading::Whole) copy_usual_entries(texts, times, runs, number, counts);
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
