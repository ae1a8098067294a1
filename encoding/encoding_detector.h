#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace cuewright {

// Tells the encoding of one file's text from its bytes, given in pieces. A
// megabyte is enough to tell; what comes after it is not looked at.
class EncodingDetector {
public:
    static constexpr std::size_t kEnoughBytes = std::size_t{1024} * 1024;

    EncodingDetector();
    ~EncodingDetector();
    EncodingDetector(const EncodingDetector&) = delete;
    EncodingDetector& operator=(const EncodingDetector&) = delete;

    // Returns whether more text would still help.
    bool add(std::string_view bytes);

    // The encoding as iconv names it ("UTF-8", "WINDOWS-1251", "SHIFT_JIS");
    // empty when the text tells nothing (no byte above ASCII, or no text).
    // Text that is UTF-8 throughout is UTF-8, whatever uchardet guesses for
    // a few accented letters among English ("café" as Windows-1250).
    std::string encoding();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::size_t seen_ = 0;
    bool utf8_ = true;  // whether every byte seen so far is UTF-8
};

}  // namespace cuewright
