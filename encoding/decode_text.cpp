#include "encoding/decode_text.h"

#include <iconv.h>

#include <cstdint>

namespace cuewright {

namespace {

// One conversion from an encoding to UTF-8, closed with its owner.
class Conversion {
public:
    explicit Conversion(const std::string& encoding) : handle_(iconv_open("UTF-8", encoding.c_str())) {}
    ~Conversion() {
        if (valid()) iconv_close(handle_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // iconv_open fails with (iconv_t)-1.
    bool valid() const { return reinterpret_cast<std::intptr_t>(handle_) != -1; }
    iconv_t handle() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> decode_to_utf8(std::string_view bytes, const std::string& encoding) {
    Conversion conversion(encoding);
    if (!conversion.valid()) return std::nullopt;
    std::string text;
    // UTF-8 takes at most four bytes for what one byte of any encoding gives.
    text.resize(bytes.size() * 4 + 4);
    // iconv's interface takes non-const pointers; it does not write the input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out = text.data();
    std::size_t out_left = text.size();
    if (iconv(conversion.handle(), &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1))
        return std::nullopt;
    // The end of the input: a stateful encoding returns to its initial state.
    if (iconv(conversion.handle(), nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1))
        return std::nullopt;
    text.resize(text.size() - out_left);
    return text;
}

}  // namespace cuewright
