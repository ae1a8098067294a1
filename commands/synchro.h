#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/sync_texts.h"
#include "core/work_state.h"

namespace cuewright {

struct SynchroResult {
    std::size_t retimed_lines = 0;  // time lines re-timed
};

// Re-times sous-titres.srt of `folder` into titres-durée.srt through the two
// sync points; the map is left in state.Scale_Text and state.Offset_Text.
// Throws Failure; a failed run leaves the output as it was.
SynchroResult synchro_command(WorkState& state, const std::filesystem::path& folder,
                              const SyncTexts& texts);

}  // namespace cuewright
