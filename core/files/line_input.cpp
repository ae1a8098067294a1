#include "core/files/line_input.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/text/unicode_decoding.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace cuewright {

namespace {
// The longest byte order mark, UTF-32's.
constexpr std::size_t kLongestMark = 4;
}  // namespace

LineInput::LineInput(Source source, std::size_t block_size)
    : source_(std::move(source)),
      buffer_(new char[std::max(block_size, kLongestMark)]),
      capacity_(std::max(block_size, kLongestMark)) {}

// Moves the unread bytes to the front and appends one block; false when the
// source has nothing more.
bool LineInput::fill() {
    if (exhausted_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == capacity_) return true;
    std::size_t got = source_(buffer_.get() + end_, capacity_ - end_);
    if (got == 0) {
        exhausted_ = true;
        return false;
    }
    if (!saw_nul_ && std::memchr(buffer_.get() + end_, '\0', got)) saw_nul_ = true;
    end_ += got;
    return true;
}

void LineInput::skip_byte_order_mark() {
    started_ = true;
    while (end_ - pos_ < kLongestMark && fill()) {
    }
    const ByteOrderMark mark =
        detect_byte_order_mark(std::string_view(buffer_.get() + pos_, std::min(end_ - pos_, kLongestMark)));
    pos_ += mark.length;
    if (mark.encoding == Encoding::Bytes || mark.encoding == Encoding::Utf8) return;

    // From here on the lines come from the decoded stream, starting with the
    // bytes already read past the mark. Their NUL bytes were counted raw, so
    // count again on the decoded text.
    std::string pending(buffer_.get() + pos_, end_ - pos_);
    source_ = Utf8Transcoder(mark.encoding, std::move(source_), std::move(pending));
    pos_ = end_ = 0;
    exhausted_ = false;
    saw_nul_ = false;
}

bool LineInput::more() {
    if (!started_) {
        skip_byte_order_mark();
        if (pos_ < end_) return true;
    }
    return fill();
}

// The first CR or LF at or after pos_, or end_: one pass for both, sixteen
// bytes at a time where the processor has the instructions for it.
std::size_t LineInput::next_terminator() {
    const char* const first = buffer_.get();
    std::size_t i = pos_;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= end_; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
#endif
    for (; i < end_; ++i)
        if (first[i] == '\r' || first[i] == '\n') return i;
    return end_;
}

std::optional<std::string_view> LineInput::next() {
    // The LF of a CR LF that ended the last line where the block ended: the
    // buffer is only refilled now that the view of that line is done with.
    if (lf_may_follow_) {
        lf_may_follow_ = false;
        if ((pos_ < end_ || fill()) && buffer_[pos_] == '\n') ++pos_;
    }
    if (at_end()) return std::nullopt;
    ++lines_read_;
    const std::size_t terminator = next_terminator();
    if (terminator == end_) {
        read_across_blocks();
        return line_;
    }
    // The usual line lies whole in the block: a view of it there.
    const std::string_view line(buffer_.get() + pos_, terminator - pos_);
    pos_ = terminator + 1;
    if (buffer_[terminator] == '\r') {
        if (pos_ < end_)
            pos_ += buffer_[pos_] == '\n';
        else
            lf_may_follow_ = true;
    }
    return line;
}

// Moves past the terminator at `terminator`. A CR takes the LF right after
// it as part of the same terminator, even when the LF starts the next block.
void LineInput::end_line_at(std::size_t terminator) {
    const char ended_by = buffer_[terminator];
    pos_ = terminator + 1;
    if (ended_by == '\r' && (pos_ < end_ || fill()) && buffer_[pos_] == '\n') ++pos_;
}

// A line that does not end in the block read. One longer than the buffer is
// gathered in pieces and joined once at its end, each piece freed as it is
// joined, so a huge line is never held twice nor in a string grown to twice
// its size.
void LineInput::read_across_blocks() {
    std::string& line = line_;
    std::vector<std::string> pieces;
    const auto finish = [&](std::size_t end) {
        const std::string_view last(buffer_.get() + pos_, end - pos_);
        if (pieces.empty()) return void(line.assign(last));
        std::size_t size = last.size();
        for (const auto& piece : pieces) size += piece.size();
        if (line.capacity() < size) std::string().swap(line);
        line.clear();
        line.reserve(size);
        for (auto& piece : pieces) {
            line += piece;
            std::string().swap(piece);
        }
        line += last;
    };
    for (;;) {
        if (pos_ == 0 && end_ == capacity_) {
            pieces.emplace_back(buffer_.get(), end_);
            pos_ = end_;
        }
        if (!fill()) {
            finish(end_);
            pos_ = end_;
            return;
        }
        const std::size_t terminator = next_terminator();
        if (terminator < end_) {
            finish(terminator);
            end_line_at(terminator);
            return;
        }
    }
}

LineInput::Source text_source(std::string bytes, std::size_t most) {
    return [bytes = std::move(bytes), most, offset = std::size_t{0}](char* buffer,
                                                                     std::size_t capacity) mutable {
        const std::size_t count = std::min({capacity, most, bytes.size() - offset});
        std::copy_n(bytes.data() + offset, count, buffer);
        offset += count;
        return count;
    };
}

}  // namespace cuewright
