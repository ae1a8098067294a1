// Format and Synchro read usual entries whole where they can, and Build
// copies plain text and time lines straight from the blocks read; reading
// every line one by one must write the same bytes and tell the same. Both
// readings run on generated files of usual entries (pairs of texts and times
// for Build), on the same files mutated at random (line ends, blanks,
// comments, arrows, numbers, stray bytes), on files longer than a block, so
// that entries cross the blocks' edges, and for Build in small blocks too.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "core/subtitles/joined_entries.h"
#include "core/text/paths.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::entries_of;
using testing::InMemoryFolder;
using testing::read_file;
using testing::write_file;

const std::vector<SyncTexts> kSyncTexts = {
    start_sync_texts(),
    {"00:00:12,000", "00:00:10,000", "50:03:00,000", "50:00:00,000"},
    {"00:00:00,000", "00:00:05,000", "01:00:00,000", "01:00:02,000"},  // early times fall below 0
};

class Files {
public:
    explicit Files(unsigned seed) : random_(seed) {}

    // Usual entries only, with all kinds of text lines.
    std::string usual(int count) {
        std::string srt;
        for (int i = 1; i <= count; ++i) {
            srt += std::to_string(pick(0, 9) == 0 ? 1 : i) + "\r\n" + time_line() + "\r\n";
            for (int line = pick(1, 3); line > 0; --line) srt += text() + "\r\n";
            srt += "\r\n";
        }
        return srt;
    }

    // Usual entries whose times are all of the usual shape (minutes and
    // seconds at most 59), so that long runs of them are taken whole.
    std::string usual_times(int count) {
        std::string srt;
        for (int i = 1; i <= count; ++i) {
            srt += std::to_string(pick(0, 49) == 0 ? 1 : i) + "\r\n" + time() + " --> " + time() + "\r\n";
            for (int line = pick(1, 3); line > 0; --line) srt += text() + "\r\n";
            srt += "\r\n";
        }
        return srt;
    }

    // What Format writes for Build: a text line or a time line for each of
    // `count` subtitles.
    std::string texts(int count) {
        std::string txt;
        for (int i = 0; i < count; ++i) txt += text() + "\r\n";
        return txt;
    }
    std::string times(int count) {
        std::string dat;
        for (int i = 0; i < count; ++i) dat += time_line() + "\r\n";
        return dat;
    }

    // The same with a few edits where a reading could go wrong.
    std::string mutated(std::string srt) {
        static const char* const kPieces[] = {"\r\n",
                                              "\r",
                                              "\n",
                                              " ",
                                              "\t",
                                              ";",
                                              ">",
                                              "-->",
                                              " --> ",
                                              "2012",
                                              "\r\n\r\n",
                                              "1\r\n",
                                              "00:00:01,000 --> 00:00:02,000\r\n",
                                              ":",
                                              ",",
                                              "\xEF\xBB\xBF",
                                              "-1",
                                              "1e30"};
        for (int edits = pick(1, 6); edits > 0 && !srt.empty(); --edits) {
            const auto at = static_cast<std::size_t>(pick(0, static_cast<int>(srt.size()) - 1));
            switch (pick(0, 3)) {
                case 0: srt.erase(at, static_cast<std::size_t>(pick(1, 5))); break;
                case 1: srt[at] = static_cast<char>(pick(0, 255)); break;
                default: srt.insert(at, kPieces[pick(0, std::size(kPieces) - 1)]);
            }
        }
        return srt;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(0, 9));
        return text;
    }
    std::string time() {
        return digits(2) + ":" + std::to_string(pick(0, 5)) + digits(1) + ":" + std::to_string(pick(0, 5)) +
               digits(1) + "," + digits(3);
    }
    std::string time_line() {
        return digits(2) + ":" + digits(2) + ":" + digits(2) + "," + digits(3) + " --> " + digits(2) + ":" +
               digits(2) + ":" + digits(2) + "," + digits(3);
    }
    std::string text() {
        static const char* const kWords[] = {"Hello", "world,", "caf\xC3\xA9", "-",    "[music]", "x:y",
                                             "42",    "3.5",    "a\tb",        "It's", "WHAT?",   "<i>"};
        std::string line = kWords[pick(0, std::size(kWords) - 1)];
        for (int n = pick(0, 5); n > 0; --n)
            line += std::string(" ") + kWords[pick(0, std::size(kWords) - 1)];
        return line;
    }

    std::mt19937 random_;
};

// Everything a reading leaves: the files written, the tables, the counts and
// the message, or the failure.
std::string format_told(const std::filesystem::path& folder, EntryReading reading) {
    // Each reading starts from the same folder: what Format tells depends on
    // the pair it replaces.
    for (const char* name : {kSubtitleTxt, kSubtitleDat, kKeptSubtitleTxt})
        std::filesystem::remove(folder / name);
    try {
        WorkState state;
        const FormatResult result = format_command(state, folder, reading);
        std::string told = read_file(folder / kSubtitleTxt) + "|" + read_file(folder / kSubtitleDat) + "|" +
                           std::to_string(result.subtitles) + " " + std::to_string(result.left_out) + " " +
                           std::to_string(result.first_left_out) + " " +
                           std::to_string(result.broken_entries) + " " +
                           std::to_string(result.first_broken_line) + " " + result.warning.text();
        for (const auto& entry : entries_of(state.Time_Table)) told += "|" + entry;
        for (const auto& entry : entries_of(state.Text_Table)) told += "|" + entry;
        // The command line's Format keeps no tables and writes the same.
        for (const char* name : {kSubtitleTxt, kSubtitleDat, kKeptSubtitleTxt})
            std::filesystem::remove(folder / name);
        format_command(folder, reading);
        return told + "|" + read_file(folder / kSubtitleTxt) + "|" + read_file(folder / kSubtitleDat);
    } catch (const Failure& failure) {
        return std::string("failed: ") + failure.what();
    }
}

std::string synchro_told(const std::filesystem::path& folder, const SyncTexts& texts, EntryReading reading) {
    try {
        WorkState state;
        const SynchroResult result = synchro_command(state, folder, texts, reading);
        return read_file(folder / path_from_utf8(kTitresDureeSrt)) + "|" +
               std::to_string(result.retimed_lines) + " " + std::to_string(result.clamped_times) + " " +
               result.warning.text();
    } catch (const Failure& failure) {
        return std::string("failed: ") + failure.what();
    }
}

std::string build_told(const std::filesystem::path& folder, EntryReading reading) {
    try {
        const BuildResult result = build_command(folder, reading);
        return read_file(folder / kSousTitresSrt) + "|" + std::to_string(result.entries) + " " +
               std::to_string(result.text_lines) + " " + std::to_string(result.time_lines) + " " +
               result.warning.text();
    } catch (const Failure& failure) {
        return std::string("failed: ") + failure.what();
    }
}

// Build's joining of two texts read in blocks of `block` bytes: the bytes
// written and the lines counted.
std::string joined(const std::string& txt, const std::string& dat, EntryReading reading, std::size_t block,
                   CopySteps steps = CopySteps::Widest) {
    LineInput texts(text_source(txt, block), block);
    LineInput times(text_source(dat, block), block);
    std::string told;
    const JoinedCounts counts = join_entries(
        texts, times, [&](std::string_view bytes) { told += bytes; }, reading, steps);
    return told + "|" + std::to_string(counts.entries) + " " + std::to_string(counts.text_lines) + " " +
           std::to_string(counts.time_lines);
}

// Compares Build's two readings on one pair of files, and the joining in
// small blocks, in both steps of the copy, with the line-by-line reading in
// large ones.
::testing::AssertionResult builds_agree(const std::filesystem::path& folder, const std::string& txt,
                                        const std::string& dat, bool small_blocks) {
    write_file(folder / kSubtitleTxt, txt);
    write_file(folder / kSubtitleDat, dat);
    if (build_told(folder, EntryReading::Whole) != build_told(folder, EntryReading::LineByLine))
        return ::testing::AssertionFailure() << "Build differs on " << ::testing::PrintToString(txt)
                                             << " and " << ::testing::PrintToString(dat);
    if (!small_blocks) return ::testing::AssertionSuccess();
    const std::string line_by_line = joined(txt, dat, EntryReading::LineByLine, LineInput::kDefaultBlockSize);
    for (const std::size_t block : {1u, 2u, 5u, 16u, 17u, 30u, 31u, 64u, 257u})
        for (const EntryReading reading : {EntryReading::Whole, EntryReading::LineByLine})
            for (const CopySteps steps : {CopySteps::Widest, CopySteps::Narrow})
                if (joined(txt, dat, reading, block, steps) != line_by_line)
                    return ::testing::AssertionFailure()
                           << "Build differs in blocks of " << block << " on "
                           << ::testing::PrintToString(txt) << " and " << ::testing::PrintToString(dat);
    return ::testing::AssertionSuccess();
}

// Compares the two readings of both commands on one file; true when they agree.
::testing::AssertionResult readings_agree(const std::filesystem::path& folder, const std::string& srt) {
    write_file(folder / kSubtitleSrt, srt);
    if (format_told(folder, EntryReading::Whole) != format_told(folder, EntryReading::LineByLine))
        return ::testing::AssertionFailure() << "Format differs on " << ::testing::PrintToString(srt);
    write_file(folder / kSousTitresSrt, srt);
    for (const SyncTexts& texts : kSyncTexts)
        if (synchro_told(folder, texts, EntryReading::Whole) !=
            synchro_told(folder, texts, EntryReading::LineByLine))
            return ::testing::AssertionFailure() << "Synchro differs through " << texts.real_start << " on "
                                                 << ::testing::PrintToString(srt);
    return ::testing::AssertionSuccess();
}

TEST(EntryReadings, WriteTheSameForUsualAndMutatedFiles) {
    InMemoryFolder folder;
    Files files(27);
    // Then files whose times are all of the usual shape, taken in runs.
    for (int file = 0; file < 900; ++file) {
        const std::string usual = file < 600 ? files.usual(file % 12) : files.usual_times(file % 20);
        ASSERT_TRUE(readings_agree(folder.path(), usual));
        ASSERT_TRUE(readings_agree(folder.path(), files.mutated(usual)));
    }
}

// Pairs of as many lines and of a few more in one file than in the other,
// so that the warning's counts are compared too.
TEST(EntryReadings, BuildWritesTheSameForUsualAndMutatedPairs) {
    InMemoryFolder folder;
    Files files(2027);
    for (int pair = 0; pair < 300; ++pair) {
        const int count = pair % 12;
        const std::string txt = files.texts(count + (pair % 5 == 0 ? 2 : 0));
        const std::string dat = files.times(count + (pair % 7 == 0 ? 1 : 0));
        ASSERT_TRUE(builds_agree(folder.path(), txt, dat, true));
        ASSERT_TRUE(builds_agree(folder.path(), files.mutated(txt), files.mutated(dat), true));
        ASSERT_TRUE(builds_agree(folder.path(), files.mutated(txt), dat, true));
    }
}

TEST(EntryReadings, WriteTheSameAcrossTheBlocksEdges) {
    InMemoryFolder folder;
    Files files(72);
    // About 2.5 MB each: entries cross the edges of the 1 MiB blocks, one
    // file as generated and one with edits all through it.
    const auto agree_as_generated_and_edited = [&](const std::string& usual) {
        EXPECT_TRUE(readings_agree(folder.path(), usual));
        std::string edited = usual;
        for (int round = 0; round < 40; ++round) edited = files.mutated(edited);
        EXPECT_TRUE(readings_agree(folder.path(), edited));
    };
    agree_as_generated_and_edited(files.usual(30'000));

    // About 1.5 MB of texts and 1 MB of times.
    const std::string txt = files.texts(30'000);
    const std::string dat = files.times(30'000);
    EXPECT_TRUE(builds_agree(folder.path(), txt, dat, false));
    std::string edited_txt = txt;
    std::string edited_dat = dat;
    for (int round = 0; round < 40; ++round) {
        edited_txt = files.mutated(edited_txt);
        edited_dat = files.mutated(edited_dat);
    }
    EXPECT_TRUE(builds_agree(folder.path(), edited_txt, edited_dat, false));

    // Then times of the usual shape only, taken in long runs.
    agree_as_generated_and_edited(files.usual_times(30'000));
}

}  // namespace
}  // namespace cuewright
