#pragma once

#include <cstddef>
#include <filesystem>

#include "core/messages/message.h"
#include "core/subtitles/usual_entry.h"
#include "core/subtitles/work_state.h"

namespace cuewright {

struct FormatResult {
    std::size_t subtitles = 0;          // subtitles written to both outputs
    std::size_t left_out = 0;           // subtitles without text, left out
    std::size_t first_left_out = 0;     // the first of those, counted in the input's order
    std::size_t broken_entries = 0;     // entries without a time line, left out
    std::size_t first_broken_line = 0;  // the line of subtitle.srt where the first begins
    bool kept_copy = false;             // the replaced subtitle.txt differed and was kept as subtitle.txt~
    // Empty when there is nothing to tell; otherwise a message for the user,
    // shown after the command succeeded: subtitles without text and broken
    // entries left out, the old subtitle.txt kept.
    Message warning;
};

// Splits subtitle.srt of `folder` into subtitle.txt and subtitle.dat and
// replaces the two tables of `state` with its subtitles. A subtitle.txt it
// replaces whose bytes differ is kept as subtitle.txt~ (replacing an older
// one) in the same commit as the pair. Every run starts
// clean, whatever ran before. Throws Failure, also when no subtitle with
// text is found; a failed run leaves both outputs and the work state as they
// were.
// `reading` is for the check that both readings write the same bytes.
FormatResult format_command(WorkState& state, const std::filesystem::path& folder,
                            EntryReading reading = EntryReading::Whole);

// The same for the command line, which shows no table: it writes the two
// files and keeps nothing, so its memory does not grow with the file.
FormatResult format_command(const std::filesystem::path& folder, EntryReading reading = EntryReading::Whole);

}  // namespace cuewright
