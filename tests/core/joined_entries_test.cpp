/*
 * Checks that join_entries pairs the usable lines of a text input with those of a time input, in
 * order, and passes numbered entries to a callback as bytes. Both inputs go through joined, which
 * gathers the bytes and keeps the counts. The reading, the copy steps and the block size may
 * change how the work is done but not what comes out, so the same inputs are run under many
 * combinations against one plainly built expectation.
 */
#include "core/subtitles/joined_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cuewright {
namespace {

// The bytes of all callback calls run together, so tests do not depend on how the output is cut
// into calls.
struct Joined {
    std::string bytes;
    JoinedCounts counts;
};

// Joins two texts fed in blocks of `block` bytes.
Joined joined(const std::string& txt, const std::string& dat, EntryReading reading,
              std::size_t block = LineInput::kDefaultBlockSize, CopySteps steps = CopySteps::Widest) {
    // Source and reader share one block size, and both inputs use it, so a small value puts block
    // edges inside texts and times alike.
    LineInput texts(text_source(txt, block), block);
    LineInput times(text_source(dat, block), block);
    Joined result;
    result.counts = join_entries(
        texts, times, [&](std::string_view bytes) { result.bytes += bytes; }, reading, steps);
    return result;
}

constexpr EntryReading kReadings[] = {EntryReading::Whole, EntryReading::LineByLine};
constexpr CopySteps kSteps[] = {CopySteps::Widest, CopySteps::Narrow};
// One byte splits every CR LF; the odd sizes make the edges drift across the lines, and 31 and 33
// fall on either side of 32.
constexpr std::size_t kBlocks[] = {1, 2, 3, 7, 16, 31, 33, LineInput::kDefaultBlockSize};

// The numbers count up through every carry, to five digits, in both
// readings.
TEST(JoinEntries, NumbersEveryEntryInPlainDecimal) {
    // Goes just past 9999 to 10000, the last change in the number's length.
    constexpr int kCount = 10'001;
    std::string txt, dat, srt;
    for (int i = 1; i <= kCount; ++i) {
        // The seconds change from one entry to the next, so a time paired with a neighbour's text
        // shows: entry 12 starts at 00:00:02,000.
        const std::string time = "00:00:0" + std::to_string(i % 10) + ",000 --> 00:00:09,999";
        txt += "text " + std::to_string(i) + "\r\n";
        dat += time + "\r\n";
        // The blank line comes before each entry but the first, so the output does not end with
        // one.
        srt += (i > 1 ? "\r\n" : "") + std::to_string(i) + "\r\n" + time + "\r\ntext " + std::to_string(i) +
               "\r\n";
    }
    for (const EntryReading reading : kReadings)
        for (const CopySteps steps : kSteps) {
            const Joined result = joined(txt, dat, reading, LineInput::kDefaultBlockSize, steps);
            EXPECT_EQ(result.bytes, srt);
            EXPECT_EQ(result.counts.entries, std::size_t(kCount));
        }
}

// The time line and text of each entry written.
using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries are those expected from txt and dat alone; the test puts one more pair in front of
// them.
struct Case {
    const char* name;
    std::string txt;
    std::string dat;
    Entries entries;
};

// Lets a failure show the name instead of the bytes, which run to thousands in one case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The entries as Build writes them, numbered from 1.
std::string srt_of(const Entries& entries) {
    std::string srt;
    for (std::size_t i = 0; i < entries.size(); ++i)
        srt += (i > 0 ? "\r\n" : "") + std::to_string(i + 1) + "\r\n" + entries[i].first + "\r\n" +
               entries[i].second + "\r\n";
    return srt;
}

class JoinEntriesCase : public ::testing::TestWithParam<Case> {};

// Every case in both readings, in both steps of the copy, and in blocks
// from one byte up, so that lines and CR LF pairs cross the blocks' edges
// and a CR ends a block. A usual
// pair comes first: the first lines of an input are always read line by
// line.
TEST_P(JoinEntriesCase, WritesTheSameWhateverTheReadingAndTheBlocks) {
    const std::string first_time = "00:00:00,500 --> 00:00:00,900";
    Entries entries{{first_time, "first"}};
    // The case's own entries therefore start at number 2, and a case that expects none must still
    // give entry 1 and nothing after it.
    entries.insert(entries.end(), GetParam().entries.begin(), GetParam().entries.end());
    for (const EntryReading reading : kReadings)
        for (const std::size_t block : kBlocks)
            for (const CopySteps steps : kSteps)
                EXPECT_EQ(joined("first\r\n" + GetParam().txt, first_time + "\r\n" + GetParam().dat, reading,
                                 block, steps)
                              .bytes,
                          srt_of(entries))
                    << (reading == EntryReading::Whole ? "whole" : "line by line") << ", block " << block
                    << (steps == CopySteps::Widest ? ", widest steps" : ", narrow steps");
}

const std::string kTimeA = "00:00:01,000 --> 00:00:02,000";
const std::string kTimeB = "00:00:03,000 --> 00:00:04,000";
// Copies the two strings at start-up, in order of definition, so it must stay below them.
const Entries kTwoEntries = {{kTimeA, "a"}, {kTimeB, "b"}};

// Texts are trimmed, and blank or comment lines among them skipped; times lose only empty lines
// and those whose first character is a semicolon. In the untrimmed case a lone tab thus counts as
// the second time, which makes three times for four texts, and "d" is left without an entry.
// "a\n\rb" holds an empty line between its two ends, which both sides skip, so two entries remain.
// The last two cases leave one side short after the first pair, and no half entry may be written.
INSTANTIATE_TEST_SUITE_P(
    LineShapes, JoinEntriesCase,
    ::testing::Values(Case{"CrLf", "a\r\nb\r\n", kTimeA + "\r\n" + kTimeB + "\r\n", kTwoEntries},
                      Case{"LfAlone", "a\nb\n", kTimeA + "\n" + kTimeB + "\n", kTwoEntries},
                      Case{"CrAlone", "a\rb\r", kTimeA + "\r" + kTimeB + "\r", kTwoEntries},
                      Case{"LfCrIsTwoEnds", "a\n\rb", kTimeA + "\n\r" + kTimeB, kTwoEntries},
                      Case{"NoFinalEnd", "a\r\nb", kTimeA + "\r\n" + kTimeB, kTwoEntries},
                      Case{"TextsTrimmedAtTheEnd", "a \r\nb\t\r\n", kTimeA + "\r\n" + kTimeB + "\r\n",
                           kTwoEntries},
                      Case{"TextsTrimmedAtTheStartAndSkipped", " a\r\n;x\r\n \t\r\n\r\n\tb \r\n; y\r\n",
                           kTimeA + "\r\n" + kTimeB + "\r\n", kTwoEntries},
                      Case{"TimesKeptUntrimmedOnlyEmptyAndCommentsSkipped",
                           "a\r\nb\r\nc\r\nd\r\n",
                           "\r\n;skip\r\n " + kTimeA + "\r\n;c\r\n\t\r\n\r\n" + kTimeB + " \r\n",
                           {{" " + kTimeA, "a"}, {"\t", "b"}, {kTimeB + " ", "c"}}},
                      Case{"TabsAndSemicolonsInsideStay", "a\tb;c\r\n", "x;y\r\n", {{"x;y", "a\tb;c"}}},
                      Case{"LinesLongerThanACopy",
                           std::string(3000, 'w') + "\r\nb\r\n",
                           std::string(2000, 't') + "\r\n" + kTimeB + "\r\n",
                           {{std::string(2000, 't'), std::string(3000, 'w')}, {kTimeB, "b"}}},
                      Case{"NoMoreTexts", "", kTimeA, {}}, Case{"NoMoreTimes", "a\r\n", "", {}}));

// The lines either input holds beyond the other's are counted, whatever
// shape they take, and nothing is written for them.
TEST(JoinEntries, CountsTheLinesLeftOver) {
    struct Counted {
        std::string txt, dat;
        JoinedCounts counts;
    };
    // The counts cover paired lines as well as those left over. In the first row a, b, c and d
    // make four texts, without the blank and the comment, against one time. In the second, the
    // times are kTimeA, " x", kTimeB and "last". In the third the only text line is a comment, so
    // two times give no entry.
    const Counted cases[] = {
        {"a\r\nb\r\n\r\n;c\r\n c \r\nd", kTimeA + "\r\n", {1, 4, 1}},
        {"a\r\n", kTimeA + "\r\n;x\r\n\r\n x\r\n" + kTimeB + "\rlast", {1, 1, 4}},
        {"\r\n;only\r\n", kTimeA + "\r\n" + kTimeB, {0, 0, 2}},
    };
    for (const auto& c : cases)
        for (const EntryReading reading : kReadings)
            for (const std::size_t block : kBlocks) {
                // The copy steps stay at their default, as only the counts are compared here.
                const JoinedCounts counts = joined(c.txt, c.dat, reading, block).counts;
                EXPECT_EQ(counts.entries, c.counts.entries) << c.txt << ", block " << block;
                EXPECT_EQ(counts.text_lines, c.counts.text_lines) << c.txt << ", block " << block;
                EXPECT_EQ(counts.time_lines, c.counts.time_lines) << c.dat << ", block " << block;
            }
}

}  // namespace
}  // namespace cuewright
