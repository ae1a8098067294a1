#include "core/subtitles/line_reader.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace cuewright {
namespace {

using testing::TempFolder;

// Channel 1 on the text `one` and channel 2 on `two`.
class LineReaderTest : public ::testing::Test {
protected:
    void open(const std::string& one, const std::string& two = "") {
        channels_.open_text(1, one);
        channels_.open_text(2, two);
    }

    TempFolder folder_;  // the channels lock a folder even when they read text
    Channels channels_{folder_.path()};
    WorkState state_;
};

TEST_F(LineReaderTest, NextLineSkipsBlankAndCommentLinesAndTrimsSpacesAndTabs) {
    open("   \r\n\t \t\r\n \t;note\r\n\tx\ty \r\n  word  \r\n; last\r\n");
    state_.Cur_Line = "old";
    EXPECT_TRUE(Next_Line(state_, channels_));
    EXPECT_EQ(state_.Cur_Line, "x\ty") << "a tab inside the line stays";
    EXPECT_EQ(state_.Aux_Line, "old");
    EXPECT_TRUE(Next_Line(state_, channels_));
    EXPECT_EQ(state_.Cur_Line, "word");
    EXPECT_EQ(state_.Aux_Line, "x\ty");
    EXPECT_FALSE(state_.At_End);
}

TEST_F(LineReaderTest, NextLineRunningOutKeepsTheLastSkippedLine) {
    open("text\r\n\r\n\r\n  ; the end  \r\n");
    Next_Line(state_, channels_);
    EXPECT_FALSE(Next_Line(state_, channels_));
    EXPECT_TRUE(state_.At_End);
    EXPECT_EQ(state_.Cur_Line, "; the end");
    EXPECT_EQ(state_.Aux_Line, "text");
}

TEST_F(LineReaderTest, NextLineAtTheEndKeepsCurLineAndCopiesIt) {
    open("");
    state_.Cur_Line = "kept";
    EXPECT_FALSE(Next_Line(state_, channels_));
    EXPECT_TRUE(state_.At_End);
    EXPECT_EQ(state_.Cur_Line, "kept");
    EXPECT_EQ(state_.Aux_Line, "kept");
}

TEST_F(LineReaderTest, AtEndStaysSetWhenALaterLineIsFound) {
    open("a\r\n");
    state_.At_End = true;
    EXPECT_TRUE(Next_Line(state_, channels_));
    EXPECT_TRUE(state_.At_End);
}

TEST_F(LineReaderTest, NextTimeKeepsSpacesAndSkipsOnlyEmptyAndSemicolonLines) {
    open("", "\r\n;skipped\r\n   \r\n ;kept\r\n");
    EXPECT_TRUE(Next_Time(state_, channels_));
    EXPECT_EQ(state_.Aux_Line, "   ");
    EXPECT_TRUE(Next_Time(state_, channels_));
    EXPECT_EQ(state_.Aux_Line, " ;kept");
    EXPECT_FALSE(Next_Time(state_, channels_));
    EXPECT_EQ(state_.Aux_Line, " ;kept") << "at the end Aux_Line is left as it was";
}

TEST_F(LineReaderTest, NextTimeRunningOutLeavesTheLastSkippedLine) {
    open("", "t\r\n;c1\r\n\r\n;c2\r\n");
    Next_Time(state_, channels_);
    EXPECT_FALSE(Next_Time(state_, channels_));
    EXPECT_EQ(state_.Aux_Line, ";c2");
    EXPECT_FALSE(state_.At_End) << "Next_Time never touches At_End";
}

TEST(TestTimeLine, NeedsAColonAndTheSpacedArrow) {
    struct Case {
        const char* line;
        bool is_time;
    };
    const Case cases[] = {
        {"00:00:01,000 --> 00:00:02,000", true},
        {"00:00:01,000-->00:00:02,000", false},
        {":\x20--> word", true},
        {"00:00:01,000 --> 00:00:02,000 X1:40 X2:600", true},
        {"no colon --> here", false},
        {"a: b", false},
        {"", false},
    };
    for (const auto& c : cases) {
        WorkState state;
        state.Cur_Line = c.line;
        Test_Time_Line(state);
        EXPECT_EQ(state.Is_Time, c.is_time) << '"' << c.line << '"';
    }
}

TEST(TestTimeLine, FindsTheArrowFarIntoALongLine) {
    WorkState state;
    state.Cur_Line = std::string(40000, 'x') + ": --> y";
    Test_Time_Line(state);
    EXPECT_TRUE(state.Is_Time);
}

TEST(IndexTest, AcceptsWholeNumbersOnly) {
    for (const char* numeric : {"12", "01", "-5", "+5", "1.5", ".5", "5.", "1e3", "1E+3", "2e-1", "1984"})
        EXPECT_TRUE(is_index_line(numeric)) << '"' << numeric << '"';
    for (const char* other : {"", "1,5", "1 2", "abc", "12a", "&H10", ".", "-", "+.", "1e", "1e+", "e3",
                              "1.2.3", "--5", "00:00:01,000 --> 00:00:02,000", "\t1", "1\t"})
        EXPECT_FALSE(is_index_line(other)) << '"' << other << '"';
}

}  // namespace
}  // namespace cuewright
