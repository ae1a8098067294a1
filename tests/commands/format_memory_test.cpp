// Format running out of memory at every allocation it makes in turn. The
// program's own operator new fails once, at the chosen allocation, as an
// exhausted heap does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "commands/format.h"
#include "core/messages/failure.h"
#include "test_support.h"

namespace {

// The number of allocations to let through before one fails; below zero,
// none fails.
long allocations_before_failure = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocations_before_failure >= 0 && allocations_before_failure-- == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// GCC takes the free() of a replaced operator delete for a mismatch with
// the operator new it replaces, which is the malloc() above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    ::operator delete(memory);
}

namespace cuewright {
namespace {

using testing::crlf;
using testing::entries_of;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

TEST(FormatOutOfMemory, LeavesTheTablesAndTheFilesAsTheyWereWhereverItFails) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", crlf({"1", "00:00:01,000 --> 00:00:02,000", "Before."}));
    WorkState state;
    format_command(state, folder.path());
    const WorkState before = state;
    const std::string txt = read_file(folder / "subtitle.txt");
    const std::string dat = read_file(folder / "subtitle.dat");
    const std::string files = list_folder(folder.path());
    // Long enough for the texts and the lines to leave the strings' own room.
    const std::string text = "A text long enough to need memory of its own";
    write_file(folder / "subtitle.srt", crlf({"1", "00:00:03,000 --> 00:00:04,000", text, text, "", "2",
                                              "00:00:05,000 --> 00:00:06,000 X1:40", text}));

    long failures = 0;
    for (long allowed = 0;; ++allowed) {
        allocations_before_failure = allowed;
        try {
            format_command(state, folder.path());
            allocations_before_failure = -1;
            break;
        } catch (const std::bad_alloc&) {
        } catch (const Failure& failure) {
            // A failure with no allocation refused would repeat for every count.
            ASSERT_LT(allocations_before_failure, 0) << "Format failed by itself: " << failure.what();
        }
        allocations_before_failure = -1;
        ++failures;
        SCOPED_TRACE("allocation " + std::to_string(allowed) + " failed");
        ASSERT_EQ(state.Time_Table, before.Time_Table);
        ASSERT_EQ(state.Text_Table, before.Text_Table);
        ASSERT_EQ(read_file(folder / "subtitle.txt"), txt);
        ASSERT_EQ(read_file(folder / "subtitle.dat"), dat);
        ASSERT_EQ(list_folder(folder.path()), files);
    }
    EXPECT_GT(failures, 10) << "the run needs memory at many points";
    EXPECT_EQ(entries_of(state.Text_Table), (std::vector<std::string>{text + " " + text, text}));
    EXPECT_EQ(read_file(folder / "subtitle.dat"),
              crlf({"00:00:03,000 --> 00:00:04,000", "00:00:05,000 --> 00:00:06,000 X1:40"}));
}

}  // namespace
}  // namespace cuewright
