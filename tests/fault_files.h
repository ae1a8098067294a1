#pragma once

// The folder the output-fault tests of both platforms start from: a small
// subtitle.srt, and the earlier outputs a failed Format must leave as they were.

#include <string>

#include "test_support.h"

namespace cuewright::testing {

inline const std::string kFaultSrt =
    crlf({"1", "00:00:01,000 --> 00:00:02,000", "One.", "", "2", "00:00:03,000 --> 00:00:04,000", "Two."});
inline const std::string kOldTexts = crlf({"old text"});
inline const std::string kOldTimes = crlf({"00:09:00,000 --> 00:09:01,000"});

}  // namespace cuewright::testing
