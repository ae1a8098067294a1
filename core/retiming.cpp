/*
 * Fits a straight-line map from file times to real times through two sync points, then applies it
 * to subtitle time lines. Calc_Sync leaves the scale and offset in the work state as text, and
 * Sync_Line parses those texts again on each call, so Calc_Sync has to run first for its map to
 * apply. Times are floats; the arithmetic between them is done in double.
 */
#include "core/retiming.h"

#include <cmath>
#include <string>

#include "core/failure.h"
#include "core/numbers.h"
#include "core/timecode.h"

namespace cuewright {

namespace {

constexpr int kScaleDigits = 7;
constexpr int kOffsetDigits = 15;

// Reads one sync text as a timecode; `box` names it for the user.
float sync_time(std::string_view text, const char* box) {
    const float time = Conv_Single(text);
    if (!std::isfinite(time))
        throw Failure(std::string("The ") + box + " is out of range: " + std::string(text));
    return time;
}

// The difference of two times, rounded to a 32-bit float.
float span(float from, float to) { return static_cast<float>(static_cast<double>(to) - from); }

// t x scale + offset: the product rounded to a double, the sum to a float.
float retime(float time, double scale, double offset) {
    const double product = time * scale;
    return static_cast<float>(product + offset);
}

}  // namespace

void Calc_Sync(WorkState& state, std::string_view real_start, std::string_view file_start,
               std::string_view real_end, std::string_view file_end) {
    const float a = sync_time(real_start, "real time of the first sync point");
    const float b = sync_time(file_start, "file time of the first sync point");
    const float c = sync_time(real_end, "real time of the second sync point");
    const float d = sync_time(file_end, "file time of the second sync point");

    const float real_span = span(a, c);
    const float file_span = span(b, d);
    // Two finite times can still lie further apart than a float holds, such as -3e38 and 3e38.
    if (!std::isfinite(real_span))
        throw Failure("The real times of the two sync points are too far apart to re-time by; "
                      "check both real times.");
    if (!std::isfinite(file_span))
        throw Failure("The file times of the two sync points are too far apart to re-time by; "
                      "check both file times.");
    // Equal file times would divide by zero below. Texts spelt differently can read as the same
    // time, so both are shown unless they match.
    if (file_span == 0.0f) {
        const std::string shown = file_start == file_end
                                      ? std::string(file_start)
                                      : std::string(file_start) + " and " + std::string(file_end);
        throw Failure("The two sync points have the same file time (" + shown +
                      "); choose two different subtitles.");
    }
    const float q = static_cast<float>(static_cast<double>(real_span) / file_span);
    if (!std::isfinite(q))
        throw Failure("The scale of the re-timing is too large: the file times of the two sync "
                      "points are almost equal for their real times; choose two subtitles "
                      "further apart or check the four sync times.");

    // The offset is fitted to the scale as written, not to q.
    const std::string scale_text = Number_Text(q, kScaleDigits);
    // Reads the rounded text back, so that the offset fits the number Sync_Line will parse.
    const double s = Leading_Number(scale_text);
    // With file times 10 and 20 and real times 12 and 32, s is 2 and o is (44 - 30 x 2) / 2 = -8,
    // which sends 10 to 12 and 20 to 32.
    const double o = ((static_cast<double>(c) + a) - (static_cast<double>(b) + d) * s) / 2.0;
    // Set only after the last throw above, so rejected sync points leave the earlier map in place.
    state.Scale_Text = scale_text;
    state.Offset_Text = Number_Text(o, kOffsetDigits);
}

bool Sync_Line(WorkState& state) {
    const TimeParts parts = Split_Times(state.Cur_Line);
    const float start = Conv_Single(parts.start);
    const float end = Conv_Single(parts.end);
    const double scale = Leading_Number(state.Scale_Text);
    const double offset = Leading_Number(state.Offset_Text);

    const float new_start = retime(start, scale, offset);
    const float new_end = retime(end, scale, offset);
    // Finite times can still overflow once scaled and shifted, so the results are tested too,
    // before Cur_Line is replaced.
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(new_start) ||
        !std::isfinite(new_end))
        return false;
    state.Cur_Line = Conv_hhmmss(new_start) + " --> " + Conv_hhmmss(new_end);
    return true;
}

}  // namespace cuewright
