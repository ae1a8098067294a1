// Build on two arbitrary inputs (split at the first NUL byte).

#include <cstdint>
#include <cstdlib>

#include "commands/build.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cuewright;
    const auto inputs = fuzzing::parts(data, size, 2);
    fuzzing::put(kSubtitleTxt, inputs[0]);
    fuzzing::put(kSubtitleDat, inputs[1]);
    try {
        const auto result = build_command(fuzzing::folder());
        // An entry needs both a text and a time, so the shorter input bounds the count.
        if (result.entries > result.text_lines || result.entries > result.time_lines) std::abort();
        // Equal counts must come without a warning and unequal ones with it: 3 texts and 2 times
        // with an empty warning abort.
        if ((result.text_lines == result.time_lines) != result.warning.empty()) std::abort();
    } catch (const Failure&) {
    }
    return 0;
}
