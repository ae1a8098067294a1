/*
 * Checks the procedures that pick usable lines out of an input, and the tests that tell whether a
 * line is a time line. The picking procedures read on past lines they skip and give nothing once
 * the input runs out. They differ in what they skip and whether they trim, as texts and times
 * follow different rules. The time line tests look at one line alone and range from the strict
 * spaced arrow to looser forms.
 */
#include "core/subtitles/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cuewright {
namespace {

// The lines a procedure returns until its input runs out, each copied as it
// comes, since a view lasts only until the next read.
template <class Procedure>
std::vector<std::string> lines_of(const std::string& bytes, Procedure procedure) {
    LineInput input(text_source(bytes));
    std::vector<std::string> lines;
    while (const auto line = procedure(input)) lines.emplace_back(*line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(NextLine, SkipsBlankAndCommentLinesAndTrimsSpacesAndTabs) {
    // A comment is recognised after trimming: " \t;note" is skipped although it starts with
    // blanks.
    EXPECT_EQ(lines_of("   \r\n\t \t\r\n \t;note\r\n\tx\ty \r\n  word  \r\n; last\r\n", Next_Line),
              (Lines{"x\ty", "word"}))
        << "a tab inside the line stays";
}

TEST(NextLine, RunningOutAmongSkippedLinesGivesNoMore) {
    LineInput input(text_source("text\r\n\r\n\r\n  ; the end  \r\n"));
    EXPECT_EQ(Next_Line(input), "text");
    // The search passes two blank lines and an indented comment, then meets the end, and must not
    // hand out any of them.
    EXPECT_FALSE(Next_Line(input));
    EXPECT_FALSE(Next_Line(input)) << "and stays ended";
}

TEST(NextLine, GivesNothingOnAnEmptyInput) {
    EXPECT_EQ(lines_of("", Next_Line), Lines{});
}

// Blank lines, and only they, mark the line after them; a comment line does
// not, nor does a blank line the previous call already passed.
TEST(NextLineAfterBlank, TellsWhetherABlankLineCameBefore) {
    // The call that returns c passes a blank line and then a comment, and the comment does not
    // clear the mark. The next call passes only a comment, so d is unmarked: each call has to
    // start the flag afresh. The final blank line has no line after it to mark.
    LineInput input(text_source("a\r\nb\r\n \t\r\n; note\r\nc\r\n; note\r\nd\r\n\r\n"));
    std::vector<std::pair<std::string, bool>> got;
    bool after_blank = false;
    while (const auto line = next_line_after_blank(input, after_blank)) got.emplace_back(*line, after_blank);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"a", false},
                                                              {"b", false},
                                                              {"c", true},
                                                              {"d", false}}));
}

TEST(NextTime, KeepsSpacesAndSkipsOnlyEmptyAndSemicolonLines) {
    // Only the first character counts here, so a space before the semicolon keeps the line, and a
    // line of spaces is kept as it is.
    EXPECT_EQ(lines_of("\r\n;skipped\r\n   \r\n ;kept\r\n", Next_Time), (Lines{"   ", " ;kept"}));
    EXPECT_EQ(lines_of("t\r\n;c1\r\n\r\n;c2\r\n", Next_Time), Lines{"t"});
}

TEST(TestTimeLine, NeedsAColonAndTheSpacedArrow) {
    struct Case {
        const char* line;
        bool is_time;
    };
    // A colon and an arrow with a space on both sides are enough; no digits are needed, as ": -->
    // word" shows, and text after the second time does no harm.
    const Case cases[] = {
        {"00:00:01,000 --> 00:00:02,000", true},
        {"00:00:01,000-->00:00:02,000", false},
        {":\x20--> word", true},
        {"00:00:01,000 --> 00:00:02,000 X1:40 X2:600", true},
        {"no colon --> here", false},
        {"a: b", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Test_Time_Line(c.line), c.is_time) << '"' << c.line << '"';
}

// After an index line, a full time line counts whatever its arrow, and a
// line Test_Time_Line takes counts too.
TEST(IsTimeLine, TakesFullTimeLinesAndWhatTestTimeLineTakes) {
    struct Case {
        const char* line;
        bool is_time;
    };
    // Two full times excuse a malformed arrow, such as "->" or "- >", but not "=>". With "soon" in
    // place of the second time, only the spaced "-->" is accepted. "00:00:01,000 -->" fails both
    // ways: it has no second time, and no space follows the arrow.
    const Case cases[] = {
        {"00:00:01,000 --> 00:00:02,000", true},
        {"00:00:01,000-->00:00:02,000", true},
        {"00:07:02,636 - > 00:07:04,792", true},
        {"0:01 -> 0:02", true},
        {"00:00:01,000 --> soon", true},
        {"00:00:01,000 -> soon", false},
        {"00:00:01,000 -->", false},
        {"--> 00:00:02,000", false},
        {"00:00:01,000 => 00:00:02,000", false},
        {"2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_time_line(c.line), c.is_time) << '"' << c.line << '"';
}

TEST(IsArrowTimeLine, TakesAnyArrowBesideAColon) {
    // is_time_line refuses this same line; here the arrow need not be exact nor the second time
    // complete.
    EXPECT_TRUE(is_arrow_time_line("00:00:01,000 -> soon"));
    // Sixty seconds is out of range, yet the line counts, as the values are not checked.
    EXPECT_TRUE(is_arrow_time_line("00:00:60,000->00:00:61,000"));
    EXPECT_TRUE(is_arrow_time_line("00:00:01,000 -- > x"));
    EXPECT_FALSE(is_arrow_time_line("00:00:01,000 => x"));
    EXPECT_FALSE(is_arrow_time_line("a -> b"));
}

TEST(TestTimeLine, FindsTheArrowFarIntoALongLine) {
    // The colon and the arrow come after 40,000 other bytes, so the search must cover the whole
    // line and not just its start.
    EXPECT_TRUE(Test_Time_Line(std::string(40000, 'x') + ": --> y"));
}

}  // namespace
}  // namespace cuewright
