#include "commands/format.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

struct Outputs {
    std::string txt;
    std::string dat;
};

Outputs run_format(WorkState& state, const TempFolder& folder, const std::string& srt) {
    write_file(folder / "subtitle.srt", srt);
    format_command(state, folder.path());
    return {read_file(folder / "subtitle.txt"), read_file(folder / "subtitle.dat")};
}

const std::string kThree = crlf({"1", "00:00:01,000 --> 00:00:02,000", "One.", "",
                                 "2", "00:00:03,000 --> 00:00:04,000", "Two,", "on two lines.", "",
                                 "3", "00:00:05,000 --> 00:00:06,500", "Three.", ""});
const std::string kThreeTexts = crlf({"One.", "Two, on two lines.", "Three."});
const std::string kThreeTimes =
    crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000", "00:00:05,000 --> 00:00:06,500"});

struct Case {
    const char* name;
    std::string srt;
    std::string txt;
    std::string dat;
};

class FormatCase : public ::testing::TestWithParam<Case> {};

// Each input runs on a fresh work state, as the first Format after start.
TEST_P(FormatCase, WritesTextsAndTimes) {
    TempFolder folder;
    WorkState state;
    const auto out = run_format(state, folder, GetParam().srt);
    EXPECT_EQ(out.txt, GetParam().txt);
    EXPECT_EQ(out.dat, GetParam().dat);
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FormatCase,
    ::testing::Values(
        Case{"WellFormedEndingInABlankLine", kThree, kThreeTexts, kThreeTimes},
        Case{"WellFormedEndingOnItsLastText", kThree.substr(0, kThree.size() - 2), kThreeTexts, kThreeTimes},
        Case{"LineFeedsAlone",
             "1\n00:00:01,000 --> 00:00:02,000\nOne.\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo,\non two lines.\n\n"
             "3\n00:00:05,000 --> 00:00:06,500\nThree.\n",
             kThreeTexts, kThreeTimes},
        Case{"CarriageReturnsAlone",
             "1\r00:00:01,000 --> 00:00:02,000\rOne.\r\r2\r00:00:03,000 --> 00:00:04,000\rTwo,\ron two lines.\r\r"
             "3\r00:00:05,000 --> 00:00:06,500\rThree.\r",
             kThreeTexts, kThreeTimes},
        Case{"ByteOrderMarkSkipped", "\xEF\xBB\xBF" + kThree, kThreeTexts, kThreeTimes},
        Case{"TextLinesTrimmedAndJoinedAcrossBlankAndCommentLines",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "  Hello  ", "", "; a note", "   world "}),
             crlf({"Hello world"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"IndexNumbersAreNotCopied",
             crlf({"5", "00:00:01,000 --> 00:00:02,000", "a", "9", "00:00:03,000 --> 00:00:04,000", "b", "2",
                   "00:00:05,000 --> 00:00:06,000", "c"}),
             crlf({"a", "b", "c"}),
             crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000",
                   "00:00:05,000 --> 00:00:06,000"})},
        Case{"ANumberRightAfterTheTimeLineIsText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "1984", "", "2", "00:00:03,000 --> 00:00:04,000", "x"}),
             crlf({"1984", "x"}), crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"})},
        Case{"ALaterNumberSwallowsTheNextSubtitle",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "In", "1984", "", "2", "00:00:03,000 --> 00:00:04,000",
                   "later"}),
             crlf({"In 00:00:03,000 --> 00:00:04,000 later"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"ASubtitleWithoutTextTakesTheNextIndexLine",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "", "2", "00:00:03,000 --> 00:00:04,000", "x"}),
             crlf({"2 00:00:03,000 --> 00:00:04,000 x"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"TimeLinesTrimmedAndKeptWhole",
             crlf({"1", "   00:00:01,000 --> 00:00:02,000 X1:40 X2:600  ", "a"}), crlf({"a"}),
             crlf({"00:00:01,000 --> 00:00:02,000 X1:40 X2:600"})},
        Case{"AnIndexLineWithoutTimeLineIsDroppedWithTheNextLine",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "7", "gone", "still a"}), crlf({"a still a"}),
             crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"LinesBeforeTheFirstSubtitleBelongToNothing",
             crlf({"Title", "by someone", "1", "00:00:01,000 --> 00:00:02,000", "a"}), crlf({"a"}),
             crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"InputEndingOnAnIndexLineKeepsThePendingText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", "2", ""}), crlf({"a"}),
             crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"InputEndingOnATimeLineGivesAnEmptyText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "2", "00:00:03,000 --> 00:00:04,000", ";c"}),
             crlf({"a", ""}), crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"})},
        Case{"EightBitTextPassesThrough",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "Caf\xE9 cr\xE8me", "\xC3\xA9t\xC3\xA9"}),
             crlf({"Caf\xE9 cr\xE8me \xC3\xA9t\xC3\xA9"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"NoSubtitleAtAll", crlf({"just", "text", "", "; and a comment"}), "", ""},
        Case{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Format, FillsBothTablesOneElementPerSubtitle) {
    TempFolder folder;
    WorkState state;
    const std::string srt = crlf({"1", "00:00:01,000 --> 00:00:02,000 X1:40 X2:600", "a b", "2", "0:1 --> 2", "c"});
    write_file(folder / "subtitle.srt", srt);
    EXPECT_EQ(format_command(state, folder.path()).subtitles, 2u);
    EXPECT_EQ(state.Time_Table,
              (std::vector<std::string>{"00:00:01,000 --> 00:00:02,000", "0:1 --> 2                    "}));
    EXPECT_EQ(state.Text_Table, (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(state.Sub_Text, "c");
}

TEST(Format, InputEndingOnATimeLineLeavesAnEmptyElementAndNoText) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, crlf({"1", "00:00:01,000 --> 00:00:02,000"}));
    EXPECT_EQ(state.Text_Table, std::vector<std::string>{""});
    EXPECT_EQ(state.Sub_Text, "");
}

TEST(Format, ASecondRunWithoutResetCarriesOnFromTheFirst) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    const auto second = run_format(state, folder, kThree);
    EXPECT_EQ(second.txt, crlf({"Three.", "One.", "Two, on two lines.", "Three."}));
    EXPECT_EQ(second.dat, kThreeTimes);
    EXPECT_EQ(state.Text_Table,
              (std::vector<std::string>{"One.", "Two, on two lines.", "Three.", "One.", "Two, on two lines.",
                                        "Three."}));
    EXPECT_EQ(state.Time_Table.size(), 6u);
}

TEST(Format, AfterAResetASecondRunGivesWhatTheFirstGave) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    const auto tables = state.Text_Table;
    state.Sub_Text.clear();  // what the reset does to the text
    const auto second = run_format(state, folder, kThree);
    EXPECT_EQ(second.txt, kThreeTexts);
    EXPECT_EQ(state.Text_Table, tables);
    EXPECT_EQ(state.Time_Table.size(), 3u);
}

TEST(Format, AnEmptyInputAfterAResetLeavesNoSubtitles) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    state.Sub_Text.clear();
    const auto out = run_format(state, folder, "");
    EXPECT_EQ(out.txt, "");
    EXPECT_EQ(out.dat, "");
    EXPECT_TRUE(state.Time_Table.empty());
    EXPECT_TRUE(state.Text_Table.empty());
}

TEST(Format, AnEmptyInputWithoutResetWritesThePendingTextAgain) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    const auto out = run_format(state, folder, "");
    EXPECT_EQ(out.txt, crlf({"Three."}));
    EXPECT_EQ(out.dat, "");
    EXPECT_EQ(state.Text_Table.size(), 3u);
}

TEST(Format, AMissingInputFailsAndTouchesNothing) {
    TempFolder folder;
    write_file(folder / "subtitle.txt", "old text\r\n");
    WorkState state;
    try {
        format_command(state, folder.path());
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()).rfind("Cannot open subtitle.srt in " + folder.path().string() +
                                                        ": no such file.",
                                                    0),
                  0u)
            << failure.what();
    }
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "old text\r\n");
    EXPECT_EQ(list_folder(folder.path()), "subtitle.txt\n");
}

TEST(Format, AnOutputThatCannotBeWrittenLeavesTheFilesAndTheStateAsTheyWere) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kThree);
    write_file(folder / "subtitle.txt", "old text\r\n");
    std::filesystem::create_directory(folder / "subtitle.dat");
    WorkState state;
    state.Sub_Text = "pending";
    state.Time_Table = {std::string(29, ' ')};
    state.Text_Table = {"earlier"};
    const WorkState before = state;
    try {
        format_command(state, folder.path());
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("Cannot write subtitle.dat in " + folder.path().string()),
                  std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(state.Sub_Text, before.Sub_Text);
    EXPECT_EQ(state.Text_Table, before.Text_Table);
    EXPECT_EQ(state.Time_Table, before.Time_Table);
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "old text\r\n");
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

}  // namespace
}  // namespace cuewright
