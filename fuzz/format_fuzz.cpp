// Format on an arbitrary subtitle.srt: it completes or fails with a message,
// and what it writes has one time line for each text line. As in the window,
// each run fills the tables emptied in the room the last input's left, and a
// failed run leaves them empty.

#include <cstdint>
#include <cstdlib>

#include "commands/format.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cuewright;
    fuzzing::put(kSubtitleSrt, std::string_view(reinterpret_cast<const char*>(data), size));
    static WorkState state;
    state.Time_Table.clear();
    state.Text_Table.clear();
    try {
        const auto result = format_command(state, fuzzing::folder());
        if (state.Time_Table.count() != state.Text_Table.count() ||
            state.Time_Table.count() != result.subtitles)
            std::abort();
        for (std::size_t i = 1; i <= state.Time_Table.count(); ++i)
            if (state.Time_Table.entry(i).size() != kTimeLineWidth) std::abort();
    } catch (const Failure&) {
        if (!state.Time_Table.empty() || !state.Text_Table.empty()) std::abort();
    }
    return 0;
}
