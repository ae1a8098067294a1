/*
 * Checks how raw bytes become lines. CR LF, LF and CR each end a line, a byte order mark at the
 * start is dropped and may select UTF-16 or UTF-32 decoding to UTF-8, and other bytes pass through
 * unchanged. Most tests go through lines_of, which reads until next gives nothing and copies each
 * line before reading on. The reader carries state from block to block, so the same bytes are read
 * with several block sizes and must give the same lines.
 */
#include "core/files/line_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"

namespace cuewright {
namespace {

// Reads every line of `bytes`, fed to the reader in blocks of `block` bytes.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t block) {
    LineInput input(text_source(bytes, block), block);
    std::vector<std::string> lines;
    while (const auto line = input.next()) lines.emplace_back(*line);
    return lines;
}

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    // A row with NUL bytes must build this with an explicit length, since a plain literal would be
    // cut at the first NUL. The length has to be changed along with the bytes.
    std::string bytes;
    Lines lines;
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LineInputTest : public ::testing::TestWithParam<Case> {};

// Every case is read in one large block and in blocks of 1 to 4 bytes, so a
// CR LF or a byte order mark split across two blocks is covered too.
TEST_P(LineInputTest, SplitsLinesWhateverTheBlockSize) {
    // With blocks of one byte, a UTF-8 mark arrives in three pieces and a UTF-32 unit in four, so
    // nothing may be decided from a single block.
    for (std::size_t block :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, LineInput::kDefaultBlockSize}) {
        EXPECT_EQ(lines_of(GetParam().bytes, block), GetParam().lines) << "block size " << block;
    }
}

// UTF-16 units D83D DE00 form a pair: 10000 + (3D shifted left by 10 bits) + 200, all in hex, is
// 1F600, written as F0 9F 98 80. A surrogate without its partner, a value above 10FFFF or a unit
// cut short by the end each becomes EF BF BD, the replacement character. The UTF-32 little-endian
// mark FF FE 00 00 starts with the UTF-16 one, so the longer must be tried first. A final end adds
// no line: "a\r\n\r\n" gives "a" and one empty line.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, LineInputTest,
    ::testing::Values(
        Case{"CrLf", "a\r\nbb\r\n", {"a", "bb"}}, Case{"LfAlone", "a\nbb\n", {"a", "bb"}},
        Case{"CrAlone", "a\rbb\r", {"a", "bb"}}, Case{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        Case{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}}, Case{"MissingFinalEnd", "a\r\nbb", {"a", "bb"}},
        Case{"TwoFinalEndsGiveAnEmptyLastLine", "a\r\n\r\n", {"a", ""}}, Case{"Empty", "", {}},
        Case{"OnlyAnEnd", "\r\n", {""}},
        Case{"ByteOrderMarkSkipped",
             "\xEF\xBB\xBF"
             "1\r\nx",
             {"1", "x"}},
        Case{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        Case{"ByteOrderMarkOnlyAtTheStart",
             "a\r\n\xEF\xBB\xBF"
             "b",
             {"a", "\xEF\xBB\xBF"
                   "b"}},
        Case{"PartialMarkIsText",
             "\xEF\xBB"
             "x",
             {"\xEF\xBB"
              "x"}},
        Case{"Utf16LittleEndianDecoded",
             std::string("\xFF\xFE"
                         "a\0\r\0\n\0\xE9\0",
                         10),
             {"a", "\xC3\xA9"}},
        Case{"Utf16BigEndianDecoded", std::string("\xFE\xFF\0a\0\n\x20\xAC", 8), {"a", "\xE2\x82\xAC"}},
        Case{"Utf16SurrogatePair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {"\xF0\x9F\x98\x80"}},
        Case{"Utf16LoneSurrogatesAndAnOddByte",
             std::string("\xFF\xFE\x00\xDC"
                         "a\0\x3D\xD8"
                         "b\0"
                         "c",
                         11),
             {"\xEF\xBF\xBD"
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD"}},
        Case{"Utf16HighSurrogateAtTheEnd", std::string("\xFE\xFF\0a\xD8\x3D", 6), {"a\xEF\xBF\xBD"}},
        Case{"Utf32LittleEndianDecoded",
             std::string("\xFF\xFE\0\0"
                         "a\0\0\0\x00\xF6\x01\x00",
                         12),
             {"a\xF0\x9F\x98\x80"}},
        Case{"Utf32BigEndianWithBadUnits",
             std::string("\0\0\xFE\xFF"
                         "\0\x11\0\0"
                         "\0\0\xD8\0"
                         "\0\0\0\n"
                         "\0\0",
                         18),
             {"\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
        Case{"Utf16MarkAlone", "\xFF\xFE", {}},
        Case{"EightBitBytesPassThrough",
             std::string("caf\xE9\r\n\xC3\xA9t\xC3\xA9\0z", 13),
             {"caf\xE9", std::string("\xC3\xA9t\xC3\xA9\0z", 7)}}),
    testing::CaseName());

TEST(LineInput, LineLongerThanTheBlock) {
    const std::string long_line(200000, 'x');
    EXPECT_EQ(lines_of(long_line + "\r\nend", LineInput::kDefaultBlockSize), (Lines{long_line, "end"}));
    // Lines of several blocks, one ending by a CR whose LF starts the next
    // block, and a last line without an end.
    const std::string longer(2 * LineInput::kDefaultBlockSize + 5, 'y');
    const std::string cut(LineInput::kDefaultBlockSize - 1, 'z');
    EXPECT_EQ(lines_of(longer + "\n" + cut + "\r\n" + longer, LineInput::kDefaultBlockSize),
              (Lines{longer, cut, longer}));
    // Two CRs in a row are two ends, not one pair, hence the empty line. With blocks of 33, three
    // blocks hold 99 of the a's and the fourth starts with the last one, followed by both CRs.
    for (const std::size_t block : {std::size_t{7}, std::size_t{16}, std::size_t{33}})
        EXPECT_EQ(lines_of(std::string(100, 'a') + "\r\r" + std::string(40, 'b'), block),
                  (Lines{std::string(100, 'a'), "", std::string(40, 'b')}));
}

// A line read after a longer one, across blocks or not, is all of itself.
TEST(LineInput, ALineAfterALongerOneIsWholeAndAlone) {
    // The long line crosses the edge at byte 600, and the three lines after it all lie in the
    // second block. Bytes kept from joining the long line would show up in "short" or in the empty
    // line.
    LineInput input(text_source(std::string(1000, 'o') + "\r\nshort\r\n\r\nlast", 600), 600);
    EXPECT_EQ(input.next(), std::string(1000, 'o'));
    EXPECT_EQ(input.next(), "short");
    EXPECT_EQ(input.next(), "");
    EXPECT_EQ(input.next(), "last");
    EXPECT_FALSE(input.next());
}

TEST(LineInput, TellsWhetherANulByteWasRead) {
    const auto nul_after = [](const std::string& bytes) {
        LineInput input(text_source(bytes));
        // saw_nul speaks of what has been read so far, so the input is read to its end first.
        while (input.next()) {
        }
        return input.saw_nul();
    };
    EXPECT_TRUE(nul_after(std::string("a\0\r\0\n\0", 6))) << "UTF-16 without a mark";
    EXPECT_FALSE(nul_after(std::string("\xFF\xFE"
                                       "a\0\r\0\n\0",
                                       8)))
        << "decoded UTF-16 has none";
    // The first four bytes are the UTF-32 mark, which leaves one unit of value zero: decoding does
    // not hide a real NUL.
    EXPECT_TRUE(nul_after(std::string("\xFF\xFE\0\0\0\0\0\0", 8))) << "a NUL character in decoded text";
    EXPECT_FALSE(nul_after("plain\r\n"));
}

TEST(LineInput, CountsTheLinesRead) {
    LineInput input(text_source("a\r\nb\r\n"));
    input.next();
    input.next();
    EXPECT_EQ(input.lines_read(), 2u);
    // The call that finds the end is not a line, so the count below must still be 2.
    EXPECT_FALSE(input.next());
    EXPECT_EQ(input.lines_read(), 2u);
}

}  // namespace
}  // namespace cuewright
