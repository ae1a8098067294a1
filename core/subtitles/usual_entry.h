#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/text/line_end.h"

namespace cuewright {

// The entry nearly every SubRip file is made of, at the start of some bytes:
// any empty lines, an index line of digits, the time line
// "hh:mm:ss,mmm --> hh:mm:ss,mmm" (minutes and seconds at most 59), one or
// more text lines, then an empty
// line, every line ending in CR LF. A text line is not empty, has no space or
// tab at either end, does not start with ";" and holds no ">" (an arrow
// could make it a time line); after the first it is no number (which could
// be an index). Read line by line, such an entry gives the lines it holds as
// they stand, so the commands take it in one step and leave anything else to
// their line-by-line reading.

// How a command reads its input: usual entries whole where it can, or
// every line one by one, the reading that defines the output (the check
// that both write the same bytes runs both).
enum class EntryReading { Whole, LineByLine };

// The text lines of an entry and the empty line after them.
struct UsualBody {
    std::string_view texts;  // from the first text line to the CR LF ending the last
    std::size_t size = 0;    // bytes taken, through the empty line
    std::size_t lines = 0;   // lines taken
};

struct UsualEntry {
    std::string_view index;      // the index line, without its CR LF
    std::string_view head;       // the index line with its CR LF
    std::string_view time_line;  // without its CR LF
    // From the CR LF ending the time line to the one ending the last text
    // line.
    std::string_view tail;
    std::size_t size = 0;              // bytes taken, through the closing empty line
    std::size_t lines = 0;             // lines taken
    std::size_t time_line_number = 0;  // the time line's among them, from 1
    UsualBody body;
};

// No value where the bytes do not start with a whole entry of that shape,
// including where it runs past their end.
std::optional<UsualEntry> usual_entry(std::string_view bytes);

// The same in two steps, for a reader that looks at the next entry's start
// before it takes it. The index line and time line after any empty lines:
// `size` and `lines` count them through the time line's CR LF, and `tail`
// and `body` are empty.
std::optional<UsualEntry> usual_head(std::string_view bytes);
// Then the rest of the entry whose head starts `bytes`: false where it is
// not usual.
bool add_usual_body(std::string_view bytes, UsualEntry& entry);

// The text lines and empty line that end a usual entry, at the start of
// `bytes`; the first text line may be a number when `first_may_be_number`.
std::optional<UsualBody> usual_body(std::string_view bytes, bool first_may_be_number);

// A usual entry that follows the last text line of the one before it, with
// nothing between but the empty line that closes that one: that empty line,
// an index line other than "1", the time line and the text lines, which
// must be followed by the empty line that closes this entry, left for the
// next. Read line by line, such an entry is written back as its bytes stand
// but for its time line, so a run of them can be copied whole.
struct FollowingEntry {
    std::size_t time_line_at = 0;  // where the time line starts
    std::size_t size = 0;          // bytes taken, through the CR LF ending the last text line
    std::size_t lines = 0;         // lines taken
};
std::optional<FollowingEntry> following_usual_entry(std::string_view bytes);

// Calls `each` with every text line of a body's texts, in order.
template <typename Each>
void for_each_text_line(std::string_view texts, Each each) {
    for (std::size_t at = 0; at < texts.size();) {
        const std::size_t end = texts.find(kLineEnd, at);
        each(texts.substr(at, end - at));
        at = end + kLineEnd.size();
    }
}

// Usual entries one after another, for a reader that takes many in a row:
// where one lies, found from raw bytes without a view per line.
struct UsualPlace {
    const char* time_line = nullptr;  // its 29 bytes, then CR LF
    const char* texts = nullptr;      // the first text line
    const char* texts_end = nullptr;  // past the CR LF that ends the last
    const char* first_end = nullptr;  // the CR that ends the first
    const char* last = nullptr;       // the last
    const char* end = nullptr;        // past the closing empty line
    std::size_t lines = 0;            // lines from the start through the closing empty line
};

struct UsualRow {
    std::size_t count = 0;  // entries found
    // Whether what follows them is no usual entry followed by the head of
    // another (usual_head), rather than the places running out.
    bool stopped = false;
};

// How usual_row looks for the end of a text line: 32 bytes a step where the
// processor has AVX2 (chosen as it runs) and 16 otherwise, or 16 always, so
// that the tests run both.
enum class ScanSteps { Widest, Narrow };

// The usual entries at `at`, before `end`, one after another, each of them
// followed by the head of another, into `places`.
UsualRow usual_row(const char* at, const char* end, std::span<UsualPlace> places,
                   ScanSteps steps = ScanSteps::Widest);

}  // namespace cuewright
