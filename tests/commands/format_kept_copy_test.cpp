// Format never loses the subtitle.txt it replaces: one whose bytes differ
// from what it writes (a translation) is kept as subtitle.txt~, in the same
// commit as the pair, and the notice says so; equal bytes leave no copy.

#include <gtest/gtest.h>

#include <optional>

#include "commands/format.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Two well-formed subtitles for which Format must write exactly kTexts, so a case gets "the same
// bytes" by putting kTexts in the folder beforehand.
const std::string kSrt =
    crlf({"1", "00:00:01,000 --> 00:00:02,000", "One.", "", "2", "00:00:03,000 --> 00:00:04,000", "Two."});
const std::string kTexts = crlf({"One.", "Two."});

// Subtitles enough for subtitle.txt to span several blocks of the comparison.
std::string many_subtitles(std::size_t count) {
    // The time line is the same for every subtitle, which is enough because these tests never read
    // subtitle.dat.
    std::string srt;
    for (std::size_t i = 1; i <= count; ++i)
        srt += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nSubtitle number " +
               std::to_string(i) + " says something.\r\n\r\n";
    return srt;
}
std::string many_texts(std::size_t count) {
    // This must give what Format writes for many_subtitles(count), so the wording of the two has
    // to change together. A line is 34 bytes plus the digits of its number: 8000 lines make
    // 302,893 bytes, four full blocks of 64 KiB and part of a fifth.
    std::string texts;
    for (std::size_t i = 1; i <= count; ++i)
        texts += "Subtitle number " + std::to_string(i) + " says something.\r\n";
    return texts;
}
const std::string kManySrt = many_subtitles(8000);
const std::string kManyTexts = many_texts(8000);

std::string with_last_byte(std::string text, char last) {
    // Index size() - 3 steps over the closing "\r\n" to the full stop, so the length stays equal
    // and only the content differs. The text needs at least three bytes.
    text[text.size() - 3] = last;  // before the last line end
    return text;
}
std::string with_byte_at(std::string text, std::size_t at, char byte) {
    // `at` must lie inside the text. The generated texts hold no '!', so writing one there is a
    // real difference at any index.
    text[at] = byte;
    return text;
}

struct KeptCase {
    const char* name;
    std::string srt;
    // nullopt means no file at all, while "" means an empty file, which differs from the new texts
    // and is kept.
    std::optional<std::string> old_texts;   // subtitle.txt before the run
    std::optional<std::string> older_copy;  // subtitle.txt~ before the run
    // May be true only when old_texts is set, because the test then dereferences it.
    bool kept;                              // whether the old subtitle.txt becomes subtitle.txt~
};
void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

// The leading colons matter: inside this namespace plain `testing` is the project's own helper
// namespace, not googletest's.
class FormatKeptCopy : public ::testing::TestWithParam<KeptCase> {};

TEST_P(FormatKeptCopy, KeepsADifferingSubtitleTxtAndSaysSo) {
    const KeptCase& c = GetParam();
    TempFolder folder;
    write_file(folder / "subtitle.srt", c.srt);
    if (c.old_texts) write_file(folder / "subtitle.txt", *c.old_texts);
    if (c.older_copy) write_file(folder / "subtitle.txt~", *c.older_copy);
    WorkState state;
    const FormatResult result = format_command(state, folder.path());

    // Any srt other than kSrt is taken to be kManySrt, so a case with a third input needs its
    // expected texts added here.
    const std::string texts = c.srt == kSrt ? kTexts : kManyTexts;
    EXPECT_EQ(read_file(folder / "subtitle.txt"), texts);
    EXPECT_EQ(result.kept_copy, c.kept);
    // A copy is in the folder afterwards either because this run made it or because an older one
    // was left in place.
    const bool copy_there = c.kept || c.older_copy;
    EXPECT_EQ(list_folder(folder.path()), std::string("subtitle.dat\nsubtitle.srt\nsubtitle.txt\n") +
                                              (copy_there ? "subtitle.txt~\n" : ""));
    if (c.kept) {
        // With an older copy present this also shows that it was replaced, since the old
        // subtitle.txt must now be found under that name.
        EXPECT_EQ(read_file(folder / "subtitle.txt~"), *c.old_texts);
        EXPECT_EQ(result.warning.text(),
                  "The subtitle.txt in " + folder.path().string() +
                      " held other text than Format wrote (a translation, perhaps); it was kept as "
                      "subtitle.txt~ in the same folder. Rename it back to subtitle.txt to go on with it.");
    } else {
        if (c.older_copy) {
            EXPECT_EQ(read_file(folder / "subtitle.txt~"), *c.older_copy);
        }
        // Equal bytes must pass in silence, even when an older copy lies in the folder.
        EXPECT_TRUE(result.warning.empty()) << result.warning.text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    OldFiles, FormatKeptCopy,
    ::testing::Values(KeptCase{"NoSubtitleTxtYet", kSrt, std::nullopt, std::nullopt, false},
                      KeptCase{"TheSameBytes", kSrt, kTexts, std::nullopt, false},
                      KeptCase{"TheSameBytesLeaveAnOlderCopyAlone", kSrt, kTexts, crlf({"older"}), false},
                      KeptCase{"ATranslation", kSrt, crlf({"Un.", "Deux."}), std::nullopt, true},
                      KeptCase{"ATranslationReplacesAnOlderCopy", kSrt, crlf({"Un.", "Deux."}),
                               crlf({"older"}), true},
                      KeptCase{"TheSameTextWithOtherLineEnds", kSrt, "One.\nTwo.\n", std::nullopt, true},
                      KeptCase{"AShorterFile", kSrt, crlf({"One."}), std::nullopt, true},
                      KeptCase{"ALongerFile", kSrt, crlf({"One.", "Two.", "Three."}), std::nullopt, true},
                      KeptCase{"AnEmptyFile", kSrt, "", std::nullopt, true},
                      KeptCase{"ALargeFileTheSame", kManySrt, kManyTexts, std::nullopt, false},
                      KeptCase{"ALargeFileDifferingInItsLastByte", kManySrt, with_last_byte(kManyTexts, '!'),
                               std::nullopt, true},
                      // The bytes on either side of where the comparison reads the next 64 KiB.
                      KeptCase{"ALargeFileDifferingAtTheEndOfABlock", kManySrt,
                               with_byte_at(kManyTexts, 65535, '!'), std::nullopt, true},
                      KeptCase{"ALargeFileDifferingAtTheStartOfABlock", kManySrt,
                               with_byte_at(kManyTexts, 65536, '!'), std::nullopt, true},
                      KeptCase{"ALargeFileOneByteShorter", kManySrt,
                               kManyTexts.substr(0, kManyTexts.size() - 1), std::nullopt, true},
                      KeptCase{"ALargeFileOneByteLonger", kManySrt, kManyTexts + "\n", std::nullopt, true}),
    testing::CaseName());

// Subtitles left out and a kept copy: both are told, in one notice.
TEST(FormatKeptCopy, ANoticeOfSubtitlesLeftOutAlsoTellsTheCopy) {
    TempFolder folder;
    // The third entry has a time line but no text, so it is left out while the first two are
    // written; "Un." and "Deux." differ from those and are kept.
    write_file(folder / "subtitle.srt", kSrt + crlf({"", "3", "00:00:05,000 --> 00:00:06,000"}));
    write_file(folder / "subtitle.txt", crlf({"Un.", "Deux."}));
    WorkState state;
    const FormatResult result = format_command(state, folder.path());
    EXPECT_TRUE(result.kept_copy);
    const std::string notice = result.warning.text();
    // rfind with position 0 can match only at the start, so this checks that the notice begins
    // with the subtitles left out.
    EXPECT_EQ(notice.rfind("1 subtitle without text was left out", 0), 0u) << notice;
    // The searched text spans the joint of the two messages, so it also pins their order and the
    // single space between them.
    EXPECT_NE(notice.find(" to keep them. The subtitle.txt in " + folder.path().string() +
                          " held other text"),
              std::string::npos)
        << notice;
}

}  // namespace
}  // namespace cuewright
