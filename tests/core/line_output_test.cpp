// An output's blocks: what crosses them reaches the file byte for byte and
// in order, and a write that fails while the next block fills fails the
// output as it would have at once.

#include "core/files/line_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>

#include <csignal>
#endif

#include "core/files/working_folder.h"
#include "fault_injection.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::failure_of;
using testing::read_file;
using testing::TempFolder;
using testing::temporaries_in;

constexpr std::size_t kMiB = std::size_t{1024} * 1024;

// What an output is given: `count` lines (or runs of bytes, as they are)
// of `size` bytes each.
struct Piece {
    std::size_t count;
    std::size_t size;
    bool bytes = false;
};

// Writes the pieces and returns what the file must then hold. Each line
// differs from the one before, so a block written twice, lost or out of
// order shows.
std::string write_pieces(LineOutput& output, const std::vector<Piece>& pieces) {
    std::string expected;
    std::size_t n = 0;
    for (const Piece& piece : pieces) {
        for (std::size_t i = 0; i < piece.count; ++i, ++n) {
            std::string text(piece.size, char('a' + n % 26));
            if (!text.empty()) text.back() = char('0' + n % 10);
            if (piece.bytes) {
                output.write_bytes(text);
                expected += text;
            } else {
                output.write_line(text);
                expected += text + "\r\n";
            }
        }
    }
    return expected;
}

struct Shape {
    const char* name;
    std::vector<Piece> pieces;
};

class BlocksOfAnOutput : public ::testing::TestWithParam<Shape> {};

TEST_P(BlocksOfAnOutput, ReachTheFileWholeAndInOrder) {
    TempFolder folder;
    WorkingFolder working(folder.path(), false);
    std::string expected;
    {
        LineOutput output(working, "out.txt");
        expected = write_pieces(output, GetParam().pieces);
        output.commit();
    }
    EXPECT_TRUE(read_file(folder / "out.txt") == expected) << "the file differs from what was written";
    EXPECT_EQ(temporaries_in(folder.path()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BlocksOfAnOutput,
    ::testing::Values(Shape{"Nothing", {}}, Shape{"AFewLines", {{3, 20}, {1, 0}}},
                      Shape{"ShortLinesOverManyBlocks", {{100'000, 38}}},
                      Shape{"BytesFillingBlocksExactly", {{3, kMiB, true}, {1, 5}}},
                      Shape{"LinesThatJustFitAndJustMiss", {{1, kMiB - 2}, {1, kMiB - 1}, {1, kMiB}, {2, 7}}},
                      Shape{"LongLinesBetweenFullBlocks",
                            {{30'000, 40}, {1, 2 * kMiB + 3}, {30'000, 40}, {1, 3 * kMiB, true}, {10, 40}}},
                      Shape{"ALongLineFirst", {{1, 3 * kMiB + 1}, {50'000, 30}}}),
    testing::CaseName());

// The n-th write fails; the lines span five blocks, so each but the last
// fails on the writer's thread.
TEST(BlocksOfAnOutput, AFailedWriteFailsTheOutputAsAtOnceAndLeavesTheTarget) {
    for (const int nth : {1, 2, 3, 5}) {
        SCOPED_TRACE(nth);
        TempFolder folder;
        testing::write_file(folder / "out.txt", "before\r\n");
        WorkingFolder working(folder.path(), false);
        std::string at_once;
        {
            testing::InjectedFaults faults;
            faults.fail(DiskStep::Write, 1, ENOSPC);
            LineOutput output(working, "out.txt");
            output.write_line("one line");
            at_once = failure_of([&] { output.commit(); });
        }
        ASSERT_NE(at_once, "no failure");
        std::string failure;
        {
            testing::InjectedFaults faults;
            faults.fail(DiskStep::Write, nth, ENOSPC);
            LineOutput output(working, "out.txt");
            failure = failure_of([&] {
                write_pieces(output, {{110'000, 38}});
                output.commit();
            });
        }
        EXPECT_EQ(failure, at_once);
        EXPECT_EQ(read_file(folder / "out.txt"), "before\r\n");
        EXPECT_EQ(temporaries_in(folder.path()), "");
    }
}

#ifndef _WIN32
// The signals that end a command are taken by the command's own thread,
// which holds them off across the renames: the writer's thread never takes
// them.
TEST(BlocksOfAnOutput, TheWritersThreadHoldsOffTheEndingSignals) {
    TempFolder folder;
    WorkingFolder working(folder.path(), false);
    const std::thread::id command = std::this_thread::get_id();
    int elsewhere = 0, held = 0;
    {
        testing::InjectedFaults faults;
        faults.on_write = [&](std::intptr_t) {
            if (std::this_thread::get_id() == command) return;
            ++elsewhere;
            sigset_t blocked;
            pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
            held += sigismember(&blocked, SIGINT) && sigismember(&blocked, SIGTERM) &&
                    sigismember(&blocked, SIGHUP);
        };
        LineOutput output(working, "out.txt");
        write_pieces(output, {{110'000, 38}});
        output.commit();
    }
    EXPECT_GT(elsewhere, 0) << "no block was written by a thread of its own";
    EXPECT_EQ(held, elsewhere);
}
#endif

}  // namespace
}  // namespace cuewright
