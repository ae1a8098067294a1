#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/files/line_input.h"
#include "core/subtitles/usual_entry.h"

namespace cuewright {

// What joining two inputs did: the entries written and the significant lines
// each input held.
struct JoinedCounts {
    std::size_t entries = 0;
    std::size_t text_lines = 0;
    std::size_t time_lines = 0;
};

// Receives the bytes written, in runs of 64 KiB or more but for the
// last.
using ByteSink = std::function<void(std::string_view)>;

// How many bytes a step of the copy of plain lines takes: as many as the
// processor allows, or the sixteen of every x86-64 processor, so that the
// tests cover both on a machine that has the wider steps.
enum class CopySteps { Widest, Narrow };

// Pairs each text line of `texts` (Next_Line) with the next time line of
// `times` (Next_Time) into an entry numbered from 1: the number, the time
// line and the text, each ended by CR LF, with an empty line between two
// entries. The lines either input holds beyond the other's are only
// counted.
//
// Reading Whole, a text line that needs no trimming and a time line, both
// lying whole in the blocks their inputs have read, are copied from there
// in one pass that also finds where they end, in `steps`; every other line
// goes through Next_Line and Next_Time. Both readings write the same bytes.
JoinedCounts join_entries(LineInput& texts, LineInput& times, const ByteSink& write,
                          EntryReading reading = EntryReading::Whole, CopySteps steps = CopySteps::Widest);

}  // namespace cuewright
