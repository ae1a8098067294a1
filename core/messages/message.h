#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cuewright {

// One piece of a message, kept apart by where its bytes come from: the
// program's own words (UTF-8), a folder as the file system names it, or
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

// A folder or a file as the file system names it.
MessagePart path_part(const std::filesystem::path& path);

inline MessagePart file_bytes_part(std::string_view bytes) {
    return {MessagePart::Kind::FileBytes, std::string(bytes)};
}

// A message for the user, a failure's or a notice's: what happened, where,
// and what to do, in its parts. Empty when there is nothing to tell.
class Message {
public:
    Message() = default;
    Message(std::string words) : parts_{MessagePart(std::move(words))} {}
    Message(const char* words) : Message(std::string(words)) {}
    Message(std::initializer_list<MessagePart> parts) : parts_(parts) {}
    explicit Message(std::vector<MessagePart> parts) : parts_(std::move(parts)) {}

    bool empty() const { return parts_.empty(); }
    const std::vector<MessagePart>& parts() const { return parts_; }

    // The whole message as bytes, as the command line prints it.
    std::string text() const {
        std::string joined;
        for (const auto& part : parts_) joined += part.bytes;
        return joined;
    }

    Message& operator+=(MessagePart part) {
        parts_.push_back(std::move(part));
        return *this;
    }

private:
    std::vector<MessagePart> parts_;
};

// "1 subtitle", "1,605,687 subtitles": a count, grouped, with its noun in
// the right number.
std::string count_of(std::size_t count, std::string_view one, std::string_view many);

}  // namespace cuewright
