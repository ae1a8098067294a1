#pragma once

#include <cstddef>
#include <filesystem>

#include "core/messages/message.h"
#include "core/subtitles/usual_entry.h"
#include "core/subtitles/work_state.h"

namespace cuewright {

struct BuildResult {
    std::size_t entries = 0;     // entries written to sous-titres.srt
    std::size_t text_lines = 0;  // significant lines of subtitle.txt
    std::size_t time_lines = 0;  // significant lines of subtitle.dat
    // Empty when both inputs have as many lines; otherwise a message for the
    // user, shown after the command succeeded.
    Message warning;
};

// Joins subtitle.txt and subtitle.dat of `folder` into a newly numbered
// sous-titres.srt. Throws Failure; a failed run leaves the output as it was.
// `reading`: see EntryReading.
BuildResult build_command(const std::filesystem::path& folder, EntryReading reading = EntryReading::Whole);

}  // namespace cuewright
