#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cuewright::bench {

// The kinds of file the generator writes.
enum class Shape {
    // What users have: CR LF, an index line, a time line of two increasing
    // timecodes below 99 hours, one or two text lines of 20 to 45 characters
    // with some accented letters (UTF-8), a blank line.
    Realistic,
    // The same with every oddity mixed in: LF, CR and CR LF line ends,
    // timecodes of one digit fields or with "." (read by their fields),
    // time lines with a tail after the end time, lines of fixed-position
    // times that are not of the form, blank, comment and padded lines,
    // numbers among the text, subtitles without text, times beyond the range.
    Varied,
};

// `count` subtitles drawn from `seed`: the same arguments give the same bytes.
std::string generate_subtitles(std::size_t count, std::uint32_t seed, Shape shape);

}  // namespace cuewright::bench
