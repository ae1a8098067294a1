#include "core/messages/message.h"

#include "core/text/paths.h"

namespace cuewright {

MessagePart path_part(const std::filesystem::path& path) {
    return {MessagePart::Kind::Path, utf8_of(path)};
}

}  // namespace cuewright
