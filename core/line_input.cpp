#include "core/line_input.h"

#include <algorithm>
#include <cstring>

#include "core/unicode_decoding.h"

namespace cuewright {

namespace {
// The longest byte order mark, UTF-32's.
constexpr std::size_t kLongestMark = 4;
}  // namespace

LineInput::LineInput(Source source, std::size_t block_size)
    : source_(std::move(source)), buffer_(std::max(block_size, kLongestMark)) {}

// Moves the unread bytes to the front and appends one block; false when the
// source has nothing more.
bool LineInput::fill() {
    if (exhausted_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == buffer_.size()) return true;
    std::size_t got = source_(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) {
        exhausted_ = true;
        return false;
    }
    if (!saw_nul_ && std::memchr(buffer_.data() + end_, '\0', got)) saw_nul_ = true;
    end_ += got;
    return true;
}

void LineInput::skip_byte_order_mark() {
    started_ = true;
    while (end_ - pos_ < kLongestMark && fill()) {
    }
    const ByteOrderMark mark =
        detect_byte_order_mark(std::string_view(buffer_.data() + pos_, std::min(end_ - pos_, kLongestMark)));
    pos_ += mark.length;
    if (mark.encoding == Encoding::Bytes || mark.encoding == Encoding::Utf8) return;

    // From here on the lines come from the decoded stream, starting with the
    // bytes already read past the mark. Their NUL bytes were counted raw, so
    // count again on the decoded text.
    std::string pending(buffer_.data() + pos_, end_ - pos_);
    source_ = Utf8Transcoder(mark.encoding, std::move(source_), std::move(pending));
    pos_ = end_ = 0;
    exhausted_ = false;
    saw_nul_ = false;
}

bool LineInput::at_end() {
    if (!started_) skip_byte_order_mark();
    return pos_ == end_ && !fill();
}

std::string LineInput::read_line() {
    if (!started_) skip_byte_order_mark();
    ++lines_read_;
    // A line longer than the buffer is gathered in pieces and joined once at
    // its end, so a huge line is never held in a string grown to twice its
    // size.
    std::vector<std::string> pieces;
    std::size_t gathered = 0;
    const auto line_ending_at = [&](const char* begin, const char* end) {
        if (pieces.empty()) return std::string(begin, end);
        std::string line;
        line.reserve(gathered + std::size_t(end - begin));
        for (auto& piece : pieces) {
            line += piece;
            std::string().swap(piece);
        }
        return line.append(begin, end);
    };
    for (;;) {
        if (pos_ == end_ && !fill()) return line_ending_at(nullptr, nullptr);
        const char* begin = buffer_.data() + pos_;
        const char* stop = buffer_.data() + end_;
        const char* terminator = std::find_if(begin, stop, [](char c) { return c == '\r' || c == '\n'; });
        if (terminator == stop) {
            pieces.emplace_back(begin, stop);
            gathered += pieces.back().size();
            pos_ = end_;
            continue;
        }
        std::string line = line_ending_at(begin, terminator);
        const char ended_by = *terminator;
        pos_ += static_cast<std::size_t>(terminator - begin) + 1;
        // A CR takes the LF right after it as part of the same terminator,
        // even when the LF starts the next block.
        if (ended_by == '\r' && (pos_ < end_ || fill()) && buffer_[pos_] == '\n') ++pos_;
        return line;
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
