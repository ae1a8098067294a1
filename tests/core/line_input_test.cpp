#include "core/line_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace cuewright {
namespace {

// Reads every line of `bytes`, fed to the reader in blocks of `block` bytes.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t block) {
    std::size_t offset = 0;
    LineInput input(
        [&](char* buffer, std::size_t capacity) {
            const std::size_t got = std::min({capacity, block, bytes.size() - offset});
            std::memcpy(buffer, bytes.data() + offset, got);
            offset += got;
            return got;
        },
        block);
    std::vector<std::string> lines;
    while (!input.at_end()) lines.push_back(input.read_line());
    return lines;
}

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
};

class LineInputTest : public ::testing::TestWithParam<Case> {};

// Every case is read in one large block and in blocks of 1 to 4 bytes, so a
// CR LF or a byte order mark split across two blocks is covered too.
TEST_P(LineInputTest, SplitsLinesWhateverTheBlockSize) {
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
                              LineInput::kDefaultBlockSize}) {
        EXPECT_EQ(lines_of(GetParam().bytes, block), GetParam().lines) << "block size " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, LineInputTest,
    ::testing::Values(
        Case{"CrLf", "a\r\nbb\r\n", {"a", "bb"}},
        Case{"LfAlone", "a\nbb\n", {"a", "bb"}},
        Case{"CrAlone", "a\rbb\r", {"a", "bb"}},
        Case{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        Case{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        Case{"MissingFinalEnd", "a\r\nbb", {"a", "bb"}},
        Case{"TwoFinalEndsGiveAnEmptyLastLine", "a\r\n\r\n", {"a", ""}},
        Case{"Empty", "", {}},
        Case{"OnlyAnEnd", "\r\n", {""}},
        Case{"ByteOrderMarkSkipped", "\xEF\xBB\xBF" "1\r\nx", {"1", "x"}},
        Case{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        Case{"ByteOrderMarkOnlyAtTheStart", "a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        Case{"PartialMarkIsText", "\xEF\xBB" "x", {"\xEF\xBB" "x"}},
        Case{"EightBitBytesPassThrough", std::string("caf\xE9\r\n\xC3\xA9t\xC3\xA9\0z", 13), {"caf\xE9", std::string("\xC3\xA9t\xC3\xA9\0z", 7)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineInput, LineLongerThanTheBlock) {
    const std::string long_line(200000, 'x');
    EXPECT_EQ(lines_of(long_line + "\r\nend", LineInput::kDefaultBlockSize), (Lines{long_line, "end"}));
}

TEST(LineInput, CountsTheLinesRead) {
    const std::string bytes = "a\r\nb\r\n";
    std::size_t offset = 0;
    LineInput input([&](char* buffer, std::size_t capacity) {
        const std::size_t got = std::min(capacity, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, got);
        offset += got;
        return got;
    });
    input.read_line();
    input.read_line();
    EXPECT_EQ(input.lines_read(), 2u);
    EXPECT_TRUE(input.at_end());
}

}  // namespace
}  // namespace cuewright
