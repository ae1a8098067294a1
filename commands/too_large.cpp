/*
 * Builds the message a command ends with when its input does not fit in memory. One shared
 * function holds the wording, and the three public ones fill in the command, the files it was
 * reading and the verb.
 */
#include "commands/too_large.h"

#include <string>
#include <string_view>

#include "core/files/file_names.h"

namespace cuewright {

namespace {

Failure too_large(std::string_view command, std::string_view files, const std::filesystem::path& folder,
                  std::string_view to) {
    return Failure({std::string(command) + " ran out of memory: " + std::string(files) + " in ",
                    path_part(folder),
                    " is too large to " + std::string(to) +
                        ". Nothing was written. Split the subtitles into smaller files, or check that the "
                        "input is a subtitle file and not some other kind."});
}

}  // namespace

Failure format_too_large(const std::filesystem::path& folder) {
    return too_large("Format", kSubtitleSrt, folder, "format");
}

Failure build_too_large(const std::filesystem::path& folder) {
    // The joined names sit in a temporary string that lives until the call returns, and the
    // message copies them.
    return too_large("Build", std::string(kSubtitleTxt) + " with " + kSubtitleDat, folder, "build from");
}

Failure synchro_too_large(const std::filesystem::path& folder) {
    return too_large("Synchro", kSousTitresSrt, folder, "re-time");
}

}  // namespace cuewright
