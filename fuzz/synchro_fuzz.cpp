// Synchro on an arbitrary sous-titres.srt with four arbitrary sync texts
// (the five parts split at NUL bytes, the input last).

#include <cstdint>
#include <cstdlib>

#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cuewright;
    const auto parts = fuzzing::parts(data, size, 5);
    fuzzing::put(kSousTitresSrt, parts[4]);
    WorkState state;
    const SyncTexts texts{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]),
                          std::string(parts[3])};
    try {
        synchro_command(state, fuzzing::folder(), texts);
    } catch (const Failure&) {
    }
    return 0;
}
