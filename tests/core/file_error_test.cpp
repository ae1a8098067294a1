// The reasons a working file cannot be reached, each in its own words, and a
// failure kept in its parts.

#include "core/files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "test_support.h"

namespace cuewright {
namespace {

using testing::TempFolder;
using testing::write_file;

// An input that cannot be opened, with the error the system gave, in a
// folder that holds "some-file" and nothing else; `where` is the folder
// tried, relative to it.
struct Opening {
    // Also becomes the last part of the test's name, so it must be unique here and hold only
    // letters, digits or underscores.
    const char* name;
    // Empty stands for the temporary folder itself.
    const char* where;
    // Handed straight to input_error, so a row such as a disk error needs no failing disk.
    int error_number;
    // All that follows the colon, advice included, so a row also shows whether the caller's advice
    // was kept or replaced.
    std::string reason;
};

// Printed by its name when a case fails.
void PrintTo(const Opening& c, std::ostream* out) {
    *out << c.name;
}

class Openings : public ::testing::TestWithParam<Opening> {};

// Each row passes the same advice, "Put it there.", and the expected reason tells whether it
// survives. The missing file and the folder in the file's place keep it; the other rows replace it
// with advice that fits their cause.
TEST_P(Openings, GiveTheirOwnReason) {
    const Opening& c = GetParam();
    TempFolder folder;
    // Two rows depend on this file. With the same ENOTDIR, "some-file" is reported as a file where
    // a folder was wanted, and "some-file/deeper" as a folder that does not exist.
    write_file(folder / "some-file", "x");
    const auto tried = folder / c.where;
    const Failure failure = input_error("subtitle.srt", tried, c.error_number, "Put it there.");
    // The expected text is built from the same joined path, so both sides spell the folder alike.
    EXPECT_EQ(std::string(failure.what()), "Cannot open subtitle.srt in " + tried.string() + ": " + c.reason);
}

// The error number alone does not settle the reason. ENOENT means a missing file when the folder
// tried exists and a missing folder when it does not, so input_error has to look at the folder as
// well. A new row that relies on something in the folder must have it created in the test body.
INSTANTIATE_TEST_SUITE_P(
    FileError, Openings,
    ::testing::Values(
        Opening{"MissingFile", "", ENOENT, "no such file. Put it there."},
        Opening{"MissingFolder", "no-such-folder", ENOENT,
                "the folder does not exist. Check the folder's name, or create the folder."},
        Opening{"FileForAFolder", "some-file", ENOTDIR,
                "that is a file, not a folder. Name the folder that holds the working files."},
        Opening{"FolderBelowAFile", "some-file/deeper", ENOTDIR,
                "the folder does not exist. Check the folder's name, or create the folder."},
        Opening{
            "Unreadable", "", EACCES,
            "the file cannot be read (permission denied). Check the file's permissions, or copy it into a "
            "folder of your own."},
        Opening{"FolderInItsPlace", "", EISDIR, "a folder has that name. Put it there."},
        Opening{
            "HeldByAnotherProgram", "", ETXTBSY,
            "another program is using the file. Close the file in that program, or wait until that program "
            "is done, then try again."},
        Opening{"DiskError", "", EIO, "input/output error. Check the disk and try again."}),
    [](const ::testing::TestParamInfo<Opening>& row) { return std::string(row.param.name); });

// Writes follow the same rule as inputs: a missing folder is named as the cause and brings its own
// advice, so "Check it." is dropped in the first message and kept for the full disk.
TEST(FileError, AWriteIntoAMissingFolderNamesTheFolder) {
    TempFolder folder;
    const Failure failure =
        file_error("Cannot write", "sous-titres.srt", folder / "gone", ENOENT, "Check it.");
    EXPECT_EQ(std::string(failure.what()), "Cannot write sous-titres.srt in " + (folder / "gone").string() +
                                               ": the folder does not exist. Check the folder's name, or "
                                               "create the folder.");
    // This folder exists, so the error number gives the reason and the caller's advice closes the
    // message.
    const Failure full = file_error("Cannot write", "sous-titres.srt", folder.path(), ENOSPC, "Check it.");
    EXPECT_EQ(std::string(full.what()),
              "Cannot write sous-titres.srt in " + folder.path().string() + ": the disk is full. Check it.");
    // A file in use gets its own advice, whatever the caller's.
    const Failure held = file_error("Cannot write", "subtitle.dat", folder.path(), ETXTBSY, "Check it.");
    EXPECT_EQ(std::string(held.what()), "Cannot write subtitle.dat in " + folder.path().string() +
                                            ": another program is using the file. Close the file in that "
                                            "program, or wait until that program is done, then try again.");
}

TEST(FileError, AFolderThatCannotBeWorkedInNamesItself) {
    const Failure busy = folder_busy_error("/films/ep1");
    EXPECT_EQ(
        std::string(busy.what()),
        "Cannot work in /films/ep1: another command is working in this folder and has kept it locked. Wait "
        "until it is done, then try again.");
    // The path must stand alone in part 1, without the words or the colon around it.
    EXPECT_EQ(busy.parts()[1].bytes, "/films/ep1");
    // The whole path and the name at fault are separate arguments, and the message uses both: the
    // path after "Cannot work in", the name as the start of the reason.
    const Failure device = device_folder_error("C:/films/CON", "CON");
    EXPECT_EQ(
        std::string(device.what()),
        "Cannot work in C:/films/CON: CON is a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to "
        "COM9, LPT1 to LPT9, with or without an extension), so no folder can be reached by it. Give the "
        "folder another name.");
    EXPECT_EQ(device.parts()[1].kind, MessagePart::Kind::Path);
}

TEST(FileError, KeepsTheFolderAsAPartOfItsOwn) {
    // No advice is given, and the folder is one that should not exist, so the reason is the
    // missing folder's.
    const Failure failure = input_error("subtitle.txt", "/no/such/place", ENOENT, "");
    // An ASSERT stops the test here on a wrong count, before the indexing below could run past the
    // end.
    ASSERT_EQ(failure.parts().size(), 3u);
    EXPECT_EQ(failure.parts()[0].kind, MessagePart::Kind::Plain);
    EXPECT_EQ(failure.parts()[1].kind, MessagePart::Kind::Path);
    EXPECT_EQ(failure.parts()[1].bytes, "/no/such/place");
    EXPECT_EQ(failure.parts()[2].kind, MessagePart::Kind::Plain);
}

TEST(FileError, AWorkingFolderThatCannotBeFound) {
    // Without a path the message cannot say which folder is gone, and it allows for a move as well
    // as a deletion.
    EXPECT_EQ(std::string(
                  working_folder_error(std::make_error_code(std::errc::no_such_file_or_directory)).what()),
              "Cannot get the working folder: it has been deleted or moved. Start again from a folder that "
              "exists.");
    // Another error puts its own words in the reason and leaves the advice as it was.
    EXPECT_EQ(std::string(working_folder_error(std::make_error_code(std::errc::permission_denied)).what()),
              "Cannot get the working folder: permission denied. Start again from a folder that exists.");
    // With the path known, the advice also offers making the folder again at that place, and the
    // path becomes a part of its own.
    const Failure named =
        working_folder_error(std::make_error_code(std::errc::no_such_file_or_directory), "/films/ep1");
    EXPECT_EQ(
        std::string(named.what()),
        "Cannot get the working folder /films/ep1: it has been deleted. Make the folder again at that path "
        "to go on working there, or start again from a folder that exists.");
    EXPECT_EQ(named.parts()[1].kind, MessagePart::Kind::Path);
}

}  // namespace
}  // namespace cuewright
