#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/paths.h"

namespace cuewright {

// One piece of a failure's message, kept apart by where its bytes come from:
// the program's own words (UTF-8), a folder as the file system names it, or
// bytes quoted from a working file in whatever encoding the file has. The
// window decodes each piece in its own way; the command line prints the bytes.
struct MessagePart {
    enum class Kind { Plain, Path, FileBytes };

    MessagePart(std::string words) : kind(Kind::Plain), bytes(std::move(words)) {}
    MessagePart(const char* words) : MessagePart(std::string(words)) {}
    MessagePart(Kind part_kind, std::string part_bytes) : kind(part_kind), bytes(std::move(part_bytes)) {}

    Kind kind;
    std::string bytes;
};

inline MessagePart path_part(const std::filesystem::path& path) {
    return {MessagePart::Kind::Path, utf8_of(path)};
}

inline MessagePart file_bytes_part(std::string_view bytes) {
    return {MessagePart::Kind::FileBytes, std::string(bytes)};
}

// The one error a command ends with: a message written for the user, naming
// what failed, where, and what to do. what() is the whole message; parts()
// the same message in its pieces.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : Failure(std::vector<MessagePart>{message}) {}
    explicit Failure(std::vector<MessagePart> parts)
        : std::runtime_error(joined(parts)),
          parts_(std::make_shared<const std::vector<MessagePart>>(std::move(parts))) {}

    const std::vector<MessagePart>& parts() const { return *parts_; }

private:
    static std::string joined(const std::vector<MessagePart>& parts) {
        std::string message;
        for (const auto& part : parts) message += part.bytes;
        return message;
    }

    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const std::vector<MessagePart>> parts_;
};

}  // namespace cuewright
