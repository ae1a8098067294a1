/*
 * Builds pieces of messages: a path as UTF-8 marked as a path, and a grouped count with its noun.
 */
#include "core/messages/message.h"

#include "core/text/numbers.h"
#include "core/text/paths.h"

namespace cuewright {

MessagePart path_part(const std::filesystem::path& path) {
    return {MessagePart::Kind::Path, utf8_of(path)};
}

// Exactly 1 takes `one`; 0 takes `many`.
std::string count_of(std::size_t count, std::string_view one, std::string_view many) {
    return grouped_count(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace cuewright
