#pragma once

#include <cstddef>
#include <filesystem>

#include "core/messages/message.h"
#include "core/subtitles/usual_entry.h"
#include "core/subtitles/work_state.h"
#include "core/time/sync_texts.h"

namespace cuewright {

struct SynchroResult {
    std::size_t retimed_lines = 0;  // time lines re-timed
    // Re-timed times that fell below 0 or from 100 hours on and were written
    // as 00:00:00,000 or 99:59:59,999; a start and an end count as two.
    std::size_t clamped_times = 0;
    // Time lines after an index line whose start and end are not both times,
    // copied as written.
    std::size_t unread_lines = 0;
    // Empty when all is well; otherwise a message for the user, shown after
    // the command succeeded: time lines copied as written and times clamped,
    // how many, and the first line concerned.
    Message warning;
};

// Re-times sous-titres.srt of `folder` into titres-durée.srt through the two
// sync points; the map is left in state.Scale_Text and state.Offset_Text.
// Throws Failure; a failed run leaves the output as it was. A missing input
// is told first, then a sync text that is not a time (Calc_Sync).
// `reading` is for the check that both readings write the same bytes.
SynchroResult synchro_command(WorkState& state, const std::filesystem::path& folder, const SyncTexts& texts,
                              EntryReading reading = EntryReading::Whole);

}  // namespace cuewright
