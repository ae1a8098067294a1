// The tables read back from the pair a Format left, for the window to open on.

#include "core/subtitles/pair_tables.h"

#include <gtest/gtest.h>

#include <optional>

#include "commands/format.h"
#include "core/files/commit_journal.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::entries_of;
using testing::folder_state;
using testing::list_folder;
using testing::TempFolder;
using testing::write_file;

// Format's own tables, still in memory, are the yardstick for what is read back from its files.
// The input holds forms that could go wrong on the way: coordinates after a time, a text of two
// lines, short times, a text that is only a number, and a tag.
TEST(PairTables, AreTheTablesFormatLeftAndNothingIsWritten) {
    TempFolder folder;
    write_file(folder / "subtitle.srt",
               crlf({"1", "00:00:01,000 --> 00:00:02,000 X1:40", "One,", "on two lines.", "", "2",
                     "0:0:3,5 --> 0:0:4", "1984", "", "3", "00:00:05,000 --> 00:00:06,000", "<i>Three</i>"}));
    WorkState formatted;
    format_command(formatted, folder.path());
    // Taken after Format has written the pair, so that any difference later comes from the reading
    // alone.
    const std::string before = folder_state(folder.path());
    const auto tables = read_pair_tables(folder.path());
    ASSERT_TRUE(tables.has_value());
    EXPECT_EQ(tables->Time_Table, formatted.Time_Table);
    EXPECT_EQ(tables->Text_Table, formatted.Text_Table);
    EXPECT_EQ(folder_state(folder.path()), before);
}

// Read again into tables that hold other subtitles: the pair's replace
// them; without a whole pair the tables are left empty.
TEST(PairTables, ReadAgainReplaceWhatTheTablesHeld) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "a whole pair" : "a line more in subtitle.dat");
        TempFolder folder;
        write_file(folder / "subtitle.txt", crlf({"Un.", "Deux."}));
        write_file(folder / "subtitle.dat",
                   crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000 ",
                         whole ? "" : "00:00:05,000 --> 00:00:06,000"}));
        WorkState state;
        // Far more entries than the two in the pair, and different ones, so anything left over
        // from before shows in the comparison.
        for (int i = 0; i < 50000; ++i) {
            state.Time_Table.add("00:00:09,000 --> 00:00:10,000");
            state.Text_Table.add("earlier");
        }
        const std::string before = folder_state(folder.path());
        reread_pair_tables(folder.path(), state);
        EXPECT_EQ(folder_state(folder.path()), before);
        const std::vector<std::string> texts{"Un.", "Deux."};
        const std::vector<std::string> times{"00:00:01,000 --> 00:00:02,000",
                                             "00:00:03,000 --> 00:00:04,000"};
        // A pair that does not match must clear both tables; keeping the 50000 old entries would
        // show subtitles that are not in the folder.
        EXPECT_EQ(entries_of(state.Text_Table), whole ? texts : std::vector<std::string>());
        EXPECT_EQ(entries_of(state.Time_Table), whole ? times : std::vector<std::string>());
    }
}

// A missing file and an empty one are separate cases: std::nullopt writes no file, while "" writes
// one without lines. Empty expected entries mean that no tables may come back at all, not that the
// tables are empty.
struct PairCase {
    const char* name;
    std::optional<std::string> texts;  // subtitle.txt, none when missing
    std::optional<std::string> times;  // subtitle.dat, none when missing
    std::vector<std::string> text_entries;
    std::vector<std::string> time_entries;  // both empty: no tables
};
// GoogleTest finds this through the type's namespace and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class PairTablesCase : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairTablesCase, CountLinesAsBuildDoes) {
    const PairCase& c = GetParam();
    TempFolder folder;
    if (c.texts) write_file(folder / "subtitle.txt", *c.texts);
    if (c.times) write_file(folder / "subtitle.dat", *c.times);
    const std::string before = folder_state(folder.path());
    const auto tables = read_pair_tables(folder.path());
    EXPECT_EQ(folder_state(folder.path()), before);
    // The texts alone decide which outcome is expected, so a case that expects no tables must
    // leave both lists of entries empty.
    if (c.text_entries.empty()) {
        EXPECT_FALSE(tables.has_value());
        return;
    }
    ASSERT_TRUE(tables.has_value());
    EXPECT_EQ(entries_of(tables->Text_Table), c.text_entries);
    EXPECT_EQ(entries_of(tables->Time_Table), c.time_entries);
}

const std::string kTime1 = "00:00:01,000 --> 00:00:02,000";
const std::string kTime2 = "00:00:03,000 --> 00:00:04,000";

// Lines are paired by their order among those that count, after blank lines and lines starting
// with ";" are dropped. In the third case five text lines and four time lines both come down to
// two, so the pair is whole. Unequal counts give no tables, nor do two empty files.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTablesCase,
    ::testing::Values(
        PairCase{"ATranslatedPair",
                 crlf({"Un.", "Deux."}),
                 crlf({kTime1, kTime2}),
                 {"Un.", "Deux."},
                 {kTime1, kTime2}},
        PairCase{"LineEndsOfAnyKindAndNoLastOne",
                 "Un.\nDeux.",
                 kTime1 + "\r" + kTime2,
                 {"Un.", "Deux."},
                 {kTime1, kTime2}},
        PairCase{"BlankAndCommentLinesAreNoSubtitles",
                 crlf({"", "  Un.  ", "; a note", "\t", "Deux."}),
                 crlf({kTime1, "", "; a note", kTime2}),
                 {"Un.", "Deux."},
                 {kTime1, kTime2}},
        PairCase{"ATimeLineIsStoredTrimmed", crlf({"Un."}), crlf({"  " + kTime1 + "\t"}), {"Un."}, {kTime1}},
        PairCase{"MoreTextsThanTimes", crlf({"Un.", "Deux.", "Trois."}), crlf({kTime1, kTime2}), {}, {}},
        PairCase{"MoreTimesThanTexts", crlf({"Un."}), crlf({kTime1, kTime2}), {}, {}},
        PairCase{"BothEmpty", "", "", {}, {}},
        PairCase{"NoSubtitleTxt", std::nullopt, crlf({kTime1}), {}, {}},
        PairCase{"NoSubtitleDat", crlf({"Un."}), std::nullopt, {}, {}},
        PairCase{"NeitherFile", std::nullopt, std::nullopt, {}, {}}),
    testing::CaseName());

// A pair whose last Format was interrupted past mending is not to be trusted.
TEST(PairTables, AreNoneWhileTheLastFormatCannotBeFinished) {
    TempFolder folder;
    write_file(folder / "subtitle.txt", crlf({"Un."}));
    write_file(folder / "subtitle.dat", crlf({kTime1}));
    // The pair itself is whole, one text and one time, so only the unreadable journal can be the
    // reason for the refusal.
    write_file(folder / kCommitJournal, "garbled");
    EXPECT_FALSE(read_pair_tables(folder.path()).has_value());
}

// A folder in place of a file, or no folder at all: none, and no failure.
TEST(PairTables, AreNoneWhenAFileCannotBeRead) {
    TempFolder folder;
    write_file(folder / "subtitle.txt", crlf({"Un."}));
    // A directory of that name exists but cannot be read as a file, which a mere check for
    // existence would miss.
    std::filesystem::create_directory(folder / "subtitle.dat");
    EXPECT_FALSE(read_pair_tables(folder.path()).has_value());
    // This folder was never created. The result must be an empty optional, as an exception would
    // fail the test.
    EXPECT_FALSE(read_pair_tables(folder / "gone").has_value());
}

}  // namespace
}  // namespace cuewright
