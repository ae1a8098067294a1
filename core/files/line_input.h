#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cuewright {

// Splits a byte stream into lines, reading it in large blocks. A line ends at
// CR LF, at CR alone or at LF alone; the terminator is not part of the line and
// the last line needs none. A UTF-8 byte order mark at the very start is
// skipped; a stream that starts with a UTF-16 or UTF-32 one is decoded and
// read as UTF-8. Bytes pass through unchanged otherwise.
class LineInput {
public:
    // Fills `buffer` with up to `capacity` bytes and returns how many; 0 means
    // the stream has ended. May throw to report a read error.
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    static constexpr std::size_t kDefaultBlockSize = std::size_t{1024} * 1024;

    explicit LineInput(Source source, std::size_t block_size = kDefaultBlockSize);

    // The next line, without its terminator; no value once every byte has
    // been read. The view stays valid until the next call: it points into
    // the block read, or, for a line that crosses blocks, into storage the
    // reader reuses, where it was assembled once.
    std::optional<std::string_view> next();

    // The bytes of the block not yet returned as lines, as they lie there,
    // for a reader that takes whole lines at once (take). Empty where the
    // next line must come from next(): before the first line and after a CR
    // that ended the block. Valid until the next call of next().
    std::string_view unread() const {
        if (!started_ || lf_may_follow_) return {};
        return {buffer_.get() + pos_, end_ - pos_};
    }
    // Takes the first `bytes` of unread(), which end at the end of a line's
    // terminator, as `lines` lines read.
    void take(std::size_t bytes, std::size_t lines) {
        pos_ += bytes;
        lines_read_ += lines;
    }

    // How many lines have been read, so messages can name a line.
    std::size_t lines_read() const { return lines_read_; }

    // Whether a NUL byte was met in what has been read so far (after any
    // decoding): the sign of UTF-16 or UTF-32 text without a byte order mark.
    bool saw_nul() const { return saw_nul_; }

private:
    bool at_end() { return pos_ == end_ && !more(); }
    bool fill();
    bool more();
    void skip_byte_order_mark();
    std::size_t next_terminator();
    void end_line_at(std::size_t terminator);
    void read_across_blocks();

    Source source_;
    // Not value-initialised: only the bytes read are ever touched.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;

    bool exhausted_ = false;
    bool started_ = false;
    bool saw_nul_ = false;
    std::size_t lines_read_ = 0;
    bool lf_may_follow_ = false;  // the last line ended at a CR that ended the block
    std::string line_;            // the line last read, when it is not in the buffer
};

// A source that hands out `bytes`, at most `most` of them per call, so a
// reader can be fed in-memory text in blocks of any size.
LineInput::Source text_source(std::string bytes, std::size_t most = LineInput::kDefaultBlockSize);

}  // namespace cuewright
