#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cuewright {

// The encodings an input can announce with a byte order mark. Every other
// input is read as it stands, byte for byte.
enum class Encoding { Bytes, Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct ByteOrderMark {
    Encoding encoding = Encoding::Bytes;
    std::size_t length = 0;  // bytes of the mark, 0 when there is none
};

// The byte order mark at the start of `first`, which holds the first four
// bytes of an input (fewer when the input is shorter). FF FE 00 00 is taken
// as UTF-32, not as UTF-16 followed by a NUL character.
ByteOrderMark detect_byte_order_mark(std::string_view first);

// Turns a UTF-16 or UTF-32 byte stream into UTF-8. A unit that does not make
// a character (an unpaired surrogate, a value above U+10FFFF, bytes left over
// at the end) becomes U+FFFD. Called as a LineInput source: fills a buffer of
// any size, 0 at the end.
class Utf8Transcoder {
public:
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    // `pending` holds bytes already taken from `source`, after the mark.
    Utf8Transcoder(Encoding encoding, Source source, std::string pending);

    std::size_t operator()(char* buffer, std::size_t capacity);

private:
    bool decode_more();
    void decode_units(bool at_end);
    void put(char32_t code_point);

    Encoding encoding_;
    Source source_;
    std::string raw_;         // bytes read, not yet decoded
    std::string utf8_;        // decoded, not yet handed out
    std::size_t handed_ = 0;  // bytes of utf8_ already handed out
    char16_t high_surrogate_ = 0;
    bool exhausted_ = false;
};

}  // namespace cuewright
