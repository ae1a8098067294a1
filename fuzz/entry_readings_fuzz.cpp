// Format and Synchro on an arbitrary input, reading usual entries whole and
// every line one by one, and Build on the input split at its first NUL byte
// into texts and times: both readings must write the same bytes and tell the
// same, or fail with the same message.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "core/text/paths.h"
#include "fuzz_folder.h"

namespace {

using namespace cuewright;

std::string contents(const char* name) {
    std::ifstream in(fuzzing::folder() / path_from_utf8(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string format_told(EntryReading reading) {
    // Each reading starts from the same folder: what Format tells depends on
    // the pair it replaces.
    for (const char* name : {kSubtitleTxt, kSubtitleDat, kKeptSubtitleTxt})
        std::filesystem::remove(fuzzing::folder() / name);
    try {
        const FormatResult result = format_command(fuzzing::folder(), reading);
        return contents(kSubtitleTxt) + "|" + contents(kSubtitleDat) + "|" +
               std::to_string(result.subtitles) + " " + std::to_string(result.first_left_out) + " " +
               result.warning.text();
    } catch (const Failure& failure) {
        return failure.what();
    }
}

std::string synchro_told(EntryReading reading) {
    // Times stretched and moved, the early ones below 0.
    const SyncTexts texts{"00:00:00,000", "00:00:05,000", "01:00:00,000", "01:00:02,000"};
    try {
        WorkState state;
        const SynchroResult result = synchro_command(state, fuzzing::folder(), texts, reading);
        return contents(kTitresDureeSrt) + "|" + std::to_string(result.retimed_lines) + " " +
               result.warning.text();
    } catch (const Failure& failure) {
        return failure.what();
    }
}

std::string build_told(EntryReading reading) {
    try {
        const BuildResult result = build_command(fuzzing::folder(), reading);
        return contents(kSousTitresSrt) + "|" + std::to_string(result.entries) + " " +
               std::to_string(result.text_lines) + " " + std::to_string(result.time_lines) + " " +
               result.warning.text();
    } catch (const Failure& failure) {
        return failure.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzzing::put(kSubtitleSrt, input);
    if (format_told(EntryReading::Whole) != format_told(EntryReading::LineByLine)) std::abort();
    fuzzing::put(kSousTitresSrt, input);
    if (synchro_told(EntryReading::Whole) != synchro_told(EntryReading::LineByLine)) std::abort();
    const auto pair = fuzzing::parts(data, size, 2);
    fuzzing::put(kSubtitleTxt, pair[0]);
    fuzzing::put(kSubtitleDat, pair[1]);
    if (build_told(EntryReading::Whole) != build_told(EntryReading::LineByLine)) std::abort();
    return 0;
}
