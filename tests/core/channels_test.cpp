/*
 * Drives numbered channels over a temporary folder, from opening to close. An output gathers its
 * lines out of sight, and its close puts them under the target name, so a channel destroyed while
 * open leaves the folder as it was. An input is read through the line reader its channel holds,
 * and an opening that cannot succeed throws a Failure whose text names the file and the folder.
 * Expected bytes are compared in full, as the line ends are part of what is checked.
 */
#include "core/files/channels.h"

#include <gtest/gtest.h>

#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The folder is listed once the channels are gone: on Windows their lock is a
// file in the folder while they last.
TEST(Channels, WrittenLinesEndWithCrLfAndAppearOnClose) {
    TempFolder folder;
    {
        Channels channels(folder.path());
        channels.open_write(2, "out.txt");
        channels.write_line(2, "first");
        // An empty line still gets its own end, which gives the two CR LF in a row in the expected
        // bytes.
        channels.write_line(2, "");
        // E9 alone is not valid UTF-8; it must reach the file unchanged, so lines are written as
        // bytes and not converted.
        channels.write_line(2, "caf\xE9");
        EXPECT_FALSE(std::filesystem::exists(folder / "out.txt")) << "nothing shows before the close";
        channels.close(2);
        EXPECT_EQ(read_file(folder / "out.txt"), "first\r\n\r\ncaf\xE9\r\n");
    }
    EXPECT_EQ(list_folder(folder.path()), "out.txt\n");
}

TEST(Channels, AnOutputOpenedAndClosedWithoutLinesIsEmptied) {
    TempFolder folder;
    // Old content tells a real replacement by an empty file from a close that wrote nothing.
    write_file(folder / "out.txt", "old\r\n");
    Channels channels(folder.path());
    channels.open_write(3, "out.txt");
    channels.close(3);
    EXPECT_EQ(read_file(folder / "out.txt"), "");
}

TEST(Channels, AnOutputNeverClosedLeavesTheOldFileAndNoTrace) {
    TempFolder folder;
    write_file(folder / "out.txt", "old\r\n");
    {
        Channels channels(folder.path());
        channels.open_write(2, "out.txt");
        // With no close before the scope ends, the destructor has to drop the line and its
        // temporary file.
        channels.write_line(2, "new");
    }
    EXPECT_EQ(read_file(folder / "out.txt"), "old\r\n");
    EXPECT_EQ(list_folder(folder.path()), "out.txt\n");
}

TEST(Channels, ReadsLinesAndKnowsItsEnd) {
    TempFolder folder;
    // The last line has no end, yet it must come out as a line and be counted.
    write_file(folder / "in.txt", "a\r\nb");
    Channels channels(folder.path());
    channels.open_read(1, "in.txt");
    LineInput& input = channels.input(1);
    EXPECT_EQ(input.next(), "a");
    EXPECT_EQ(input.next(), "b");
    EXPECT_EQ(input.lines_read(), 2u);
    EXPECT_FALSE(input.next());
}

TEST(Channels, ClosingAChannelThatIsNotOpenDoesNothing) {
    TempFolder folder;
    {
        Channels channels(folder.path());
        // Channel 3 was never opened, so neither close may throw or create a file.
        channels.close(3);
        channels.close(3);
    }
    EXPECT_EQ(list_folder(folder.path()), "");
}

TEST(Channels, AMissingInputNamesTheFileAndTheFolder) {
    TempFolder folder;
    Channels channels(folder.path());
    try {
        channels.open_read(1, kSubtitleSrt);
        // FAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it.
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "Cannot open subtitle.srt in " + folder.path().string() +
                      ": no such file. Put the subtitles to work on in that folder under this name.");
    }
}

TEST(Channels, AFolderInPlaceOfAFileIsRefusedOnBothSides) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "x.txt");
    {
        Channels channels(folder.path());
        EXPECT_THROW(channels.open_read(1, "x.txt"), Failure);
        EXPECT_THROW(channels.open_write(2, "x.txt"), Failure);
    }
    // The listing shows that the refused write left no temporary file beside the folder.
    EXPECT_EQ(list_folder(folder.path()), "x.txt\n");
}

TEST(Channels, AnOutputInAFolderThatDoesNotExistFails) {
    TempFolder folder;
    // Building the channels on a missing folder must not throw, as this line is outside the try;
    // the failure belongs to the opening.
    Channels channels(folder / "missing");
    try {
        channels.open_write(2, "out.txt");
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        // Only the start is compared, up to the colon before the reason.
        EXPECT_NE(std::string(failure.what())
                      .find("Cannot write out.txt in " + (folder / "missing").string() + ": "),
                  std::string::npos)
            << failure.what();
    }
}

TEST(Channels, TheAccentedNameIsSpelledInUtf8) {
    TempFolder folder;
    {
        Channels channels(folder.path());
        channels.open_write(2, kTitresDureeSrt);
        channels.close(2);
    }
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the e
    // would join \xA9.
    EXPECT_EQ(list_folder(folder.path()), "titres-dur\xC3\xA9"
                                          "e.srt\n");
}

}  // namespace
}  // namespace cuewright
