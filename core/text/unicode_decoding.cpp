/*
 * Recognises a byte order mark, then turns UTF-16 or UTF-32 input into UTF-8 on demand. Each call
 * hands out bytes already converted; once they run out, another block is read, its complete units
 * are decoded and the result is buffered. Bytes of an unfinished unit and a high surrogate
 * awaiting its partner are carried between blocks, so the source may split its data anywhere.
 */
#include "core/text/unicode_decoding.h"

#include <algorithm>
#include <cstring>

namespace cuewright {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

ByteOrderMark detect_byte_order_mark(std::string_view first) {
    using namespace std::string_view_literals;
    // The four-byte marks are tested first because FF FE also begins the UTF-32 one. The sv suffix
    // keeps the NUL bytes in the literals' length.
    if (starts_with(first, "\xFF\xFE\0\0"sv)) return {Encoding::Utf32Le, 4};
    if (starts_with(first, "\0\0\xFE\xFF"sv)) return {Encoding::Utf32Be, 4};
    if (starts_with(first, "\xEF\xBB\xBF"sv)) return {Encoding::Utf8, 3};
    if (starts_with(first, "\xFF\xFE"sv)) return {Encoding::Utf16Le, 2};
    if (starts_with(first, "\xFE\xFF"sv)) return {Encoding::Utf16Be, 2};
    return {};
}

Utf8Transcoder::Utf8Transcoder(Encoding encoding, Source source, std::string pending)
    : encoding_(encoding), source_(std::move(source)), raw_(std::move(pending)) {}

std::size_t Utf8Transcoder::operator()(char* buffer, std::size_t capacity) {
    // A loop, since a block may yield no character yet, such as a single byte or a lone high
    // surrogate, and returning 0 then would signal the end.
    while (handed_ == utf8_.size()) {
        utf8_.clear();
        handed_ = 0;
        if (!decode_more()) return 0;
    }
    const std::size_t count = std::min(capacity, utf8_.size() - handed_);
    std::memcpy(buffer, utf8_.data() + handed_, count);
    handed_ += count;
    return count;
}

// Decodes what raw_ holds, reading one more block first; false once nothing
// is left to decode.
bool Utf8Transcoder::decode_more() {
    if (exhausted_) return false;
    const std::size_t kept = raw_.size();
    raw_.resize(kept + kReadBlock);
    const std::size_t got = source_(raw_.data() + kept, kReadBlock);
    raw_.resize(kept + got);
    // Only a read of 0 bytes ends the input; a short read does not. Decoding still runs once more
    // to flush what was carried over.
    if (got == 0) exhausted_ = true;
    decode_units(exhausted_);
    return true;
}

void Utf8Transcoder::decode_units(bool at_end) {
    const bool wide = encoding_ == Encoding::Utf32Le || encoding_ == Encoding::Utf32Be;
    const bool little = encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf32Le;
    const std::size_t unit_size = wide ? 4 : 2;
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(raw_[i]));
    };

    std::size_t i = 0;
    for (; i + unit_size <= raw_.size(); i += unit_size) {
        char32_t unit = 0;
        for (std::size_t k = 0; k < unit_size; ++k)
            unit |= byte(i + k) << (8 * (little ? k : unit_size - 1 - k));
        if (wide) {
            put(unit > 0x10FFFF || is_high_surrogate(unit) || is_low_surrogate(unit) ? kReplacement : unit);
            continue;
        }
        // Zero means none is waiting, as no surrogate has that value.
        if (high_surrogate_ != 0) {
            const char32_t high = high_surrogate_;
            high_surrogate_ = 0;
            if (is_low_surrogate(unit)) {
                // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                put(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            // The waiting half had no partner; the current unit is still decoded below in its own
            // right.
            put(kReplacement);
        }
        if (is_high_surrogate(unit)) {
            high_surrogate_ = static_cast<char16_t>(unit);
        } else {
            put(is_low_surrogate(unit) ? kReplacement : unit);
        }
    }
    raw_.erase(0, i);
    if (at_end) {
        // Both can apply: a waiting surrogate and a cut-off unit give one U+FFFD each, however
        // many bytes are left.
        if (high_surrogate_ != 0) put(kReplacement);
        if (!raw_.empty()) put(kReplacement);
        high_surrogate_ = 0;
        raw_.clear();
    }
}

void Utf8Transcoder::put(char32_t c) {
    const auto add = [&](char32_t bits) { utf8_ += static_cast<char>(bits); };
    if (c < 0x80) {
        add(c);
    } else if (c < 0x800) {
        add(0xC0 | (c >> 6));
        add(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC.
        add(0xE0 | (c >> 12));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    } else {
        add(0xF0 | (c >> 18));
        add(0x80 | ((c >> 12) & 0x3F));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    }
}

}  // namespace cuewright
