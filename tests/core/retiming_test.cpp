#include "core/retiming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/timecode.h"

namespace cuewright {
namespace {

// The four sync boxes, in the order Calc_Sync takes them.
struct SyncBoxes {
    std::string real_start;
    std::string file_start;
    std::string real_end;
    std::string file_end;
};

const SyncBoxes kStartValues = {"00:00:00,000", "00:00:00,000", "01:00:00,000", "01:00:00,000"};
const SyncBoxes kShift = {"00:00:02,500", "00:00:00,000", "01:00:02,500", "01:00:00,000"};
const SyncBoxes kStretch = {"00:00:10,000", "00:00:12,000", "01:00:00,000", "01:00:05,000"};
const SyncBoxes kStretchExchanged = {"01:00:00,000", "01:00:05,000", "00:00:10,000", "00:00:12,000"};
const SyncBoxes kStartButton = {"00:00:00,077", "00:00:00,077", "01:10:38,472", "01:10:39,472"};
const SyncBoxes kCoarseScale = {"00:00:01,000", "00:00:01,000", "01:02:35,000", "01:00:00,000"};

void calc_sync(WorkState& state, const SyncBoxes& boxes) {
    Calc_Sync(state, boxes.real_start, boxes.file_start, boxes.real_end, boxes.file_end);
}

TEST(CalcSync, FitsTheMapThroughBothSyncPoints) {
    struct Case {
        SyncBoxes boxes;
        std::string scale;
        std::string offset;
    };
    const std::vector<Case> cases = {
        {kStartValues, "1", "0"},
        {kShift, "1", "2.5"},
        {kStretch, "0.9991651", "-1.99008335000008"},
        {kStretchExchanged, "0.9991651", "-1.99008335000008"},
        {kStartButton, "0.9997641", "5.48243619959976E-05"},
        {kCoarseScale, "1.043068", "-0.043934000000263"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.real_start + " " + c.boxes.file_start + " " + c.boxes.real_end +
                     " " + c.boxes.file_end);
        WorkState state;
        calc_sync(state, c.boxes);
        EXPECT_EQ(state.Scale_Text, c.scale);
        EXPECT_EQ(state.Offset_Text, c.offset);
    }
}

TEST(SyncLine, RetimesBothTimesAndWritesATwentyNineCharacterLine) {
    struct Case {
        SyncBoxes boxes;
        std::string line;
        std::string retimed;
    };
    const std::vector<Case> cases = {
        {kShift, "00:00:12,000 --> 00:00:14,500", "00:00:14,500 --> 00:00:17,000"},
        {kStretch, "00:00:12,000 --> 00:00:14,500", "00:00:10,000 --> 00:00:12,498"},
        {kStretch, "01:00:05,000 --> 01:00:07,000", "01:00:00,000 --> 01:00:01,999"},
        {kStretch, "00:10:00,000 --> 00:10:02,000", "00:09:57,509 --> 00:09:59,507"},
        {kStretch, "00:00:12,000 --> 00:00:14,500 X1:40 X2:600", "00:00:10,000 --> 00:00:12,498"},
        {kStretch, "00:00:12.000-->>>00:00:14.500", "00:00:10,000 --> 00:00:12,498"},
        // Before 0 s there is no timecode: the time is written as 0.
        {kStretch, "00:00:00,000 --> 00:00:01,000", "00:00:00,000 --> 00:00:00,000"},
        {kStretch, "00:00:01,000 --> 00:00:05,000", "00:00:00,000 --> 00:00:03,006"},
        {kStartButton, "00:00:00,077 --> 00:00:02,000", "00:00:00,077 --> 00:00:02,000"},
        {kStartButton, "01:10:39,472 --> 01:10:41,000", "01:10:38,472 --> 01:10:40,000"},
        // The 7-digit scale meets the sync points to a millisecond.
        {kCoarseScale, "00:00:01,000 --> 00:00:03,000", "00:00:00,999 --> 00:00:03,085"},
        {kCoarseScale, "01:00:00,000 --> 01:00:02,000", "01:02:35,001 --> 01:02:37,087"},
        // From 100 hours on there is no timecode either.
        {kShift, "99:59:58,000 --> 99:59:59,000", "99:59:59,999 --> 99:59:59,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WorkState state;
        calc_sync(state, c.boxes);
        state.Cur_Line = c.line;
        ASSERT_TRUE(Sync_Line(state));
        EXPECT_EQ(state.Cur_Line, c.retimed);
    }
}

TEST(SyncLine, LeavesLinesBelow2To14SecondsAsTheyAreUnderTheStartValues) {
    constexpr int kLimitMs = 16384 * 1000;
    WorkState state;
    calc_sync(state, kStartValues);
    for (int ms = 0; ms < kLimitMs; ms += 7919) {
        const std::string line = Conv_hhmmss(ms / 1000.0f) + " --> " +
                                 Conv_hhmmss((kLimitMs - 1 - ms) / 1000.0f);
        state.Cur_Line = line;
        ASSERT_TRUE(Sync_Line(state));
        ASSERT_EQ(state.Cur_Line, line);
    }
}

TEST(CalcSync, ReportsWhatFailedAndLeavesTheMapAsItWas) {
    struct Case {
        SyncBoxes boxes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"00:00:10,000", "00:00:05,000", "01:00:00,000", "00:00:05,000"},
         "The two sync points have the same file time (00:00:05,000); choose two different "
         "subtitles."},
        {{"00:00:05,000", "00:00:05,000", "00:00:05,000", "00:00:05,000"},
         "The two sync points have the same file time (00:00:05,000); choose two different "
         "subtitles."},
        {{"00:00:10,000", "00:00:05,000", "01:00:00,000", "00:00:05.000"},
         "The two sync points have the same file time (00:00:05,000 and 00:00:05.000); choose "
         "two different subtitles."},
        {{"00:00:1E+39", "00:00:05,000", "01:00:00,000", "01:00:05,000"},
         "The real time of the first sync point is out of range: 00:00:1E+39"},
        {{"00:00:00,000", "00:00:-1E+39", "01:00:00,000", "01:00:05,000"},
         "The file time of the first sync point is out of range: 00:00:-1E+39"},
        {{"00:00:00,000", "00:00:05,000", "00:00:1E+39", "01:00:05,000"},
         "The real time of the second sync point is out of range: 00:00:1E+39"},
        {{"00:00:00,000", "00:00:05,000", "01:00:00,000", "00:00:9e99"},
         "The file time of the second sync point is out of range: 00:00:9e99"},
        {{"00:00:-3E38", "00:00:00,000", "00:00:3E+38", "00:00:01,000"},
         "The real times of the two sync points are too far apart to re-time by; check both "
         "real times."},
        {{"00:00:00,000", "00:00:-3E38", "00:00:01,000", "00:00:3E+38"},
         "The file times of the two sync points are too far apart to re-time by; check both "
         "file times."},
        {{"00:00:00,000", "00:00:00,000", "00:00:1E+30", "00:00:1E-30"},
         "The scale of the re-timing is too large: the file times of the two sync points are "
         "almost equal for their real times; choose two subtitles further apart or check the "
         "four sync times."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WorkState state;
        state.Scale_Text = "1";
        state.Offset_Text = "0";
        try {
            calc_sync(state, c.boxes);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), c.message.c_str());
        }
        EXPECT_EQ(state.Scale_Text, "1");
        EXPECT_EQ(state.Offset_Text, "0");
    }
}

TEST(SyncLine, RefusesTimesBeyondTheFloatRangeAndLeavesTheLine) {
    struct Case {
        std::string scale;
        std::string offset;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"1", "0", "00:00:1E+39 --> 00:00:02,000"},
        {"1", "0", "00:00:01,000 --> 00:00:1E+39"},
        {"1E+38", "0", "00:00:01,000 --> 00:00:10,000"},
        {"1", "-1E+39", "00:00:01,000 --> 00:00:02,000"},
        {"1E+400", "0", "00:00:00,000 --> 00:00:02,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale + " " + c.offset + " " + c.line);
        WorkState state;
        state.Scale_Text = c.scale;
        state.Offset_Text = c.offset;
        state.Cur_Line = c.line;
        EXPECT_FALSE(Sync_Line(state));
        EXPECT_EQ(state.Cur_Line, c.line);
    }
}

}  // namespace
}  // namespace cuewright
