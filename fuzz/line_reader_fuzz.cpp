// The line reader on arbitrary bytes read in blocks of any size: every block
// size gives the same lines, none holds a CR or an LF, and the line tests
// take any of them.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/line_input.h"
#include "core/subtitles/line_reader.h"
#include "core/text/characters.h"
#include "core/text/numbers.h"

namespace {

std::vector<std::string> lines_of(std::string_view bytes, std::size_t block_size) {
    cuewright::LineInput input(
        [bytes](char* buffer, std::size_t capacity) mutable {
            const std::size_t got = std::min(capacity, bytes.size());
            std::memcpy(buffer, bytes.data(), got);
            bytes.remove_prefix(got);
            return got;
        },
        block_size);
    std::vector<std::string> lines;
    while (const auto line = input.next()) lines.emplace_back(*line);
    if (input.lines_read() != lines.size()) std::abort();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t block_size = 1 + data[0] % 97;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto lines = lines_of(bytes, block_size);
    if (lines != lines_of(bytes, cuewright::LineInput::kDefaultBlockSize)) std::abort();
    for (const auto& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        const auto trimmed = cuewright::trim_blanks(line);
        if (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.back() == ' ')) std::abort();
        cuewright::is_number_text(trimmed);
        cuewright::Test_Time_Line(trimmed);
    }
    return 0;
}
