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
    const char* name;
    const char* where;
    int error_number;
    std::string reason;
};

// Printed by its name when a case fails.
void PrintTo(const Opening& c, std::ostream* out) {
    *out << c.name;
}

class Openings : public ::testing::TestWithParam<Opening> {};

TEST_P(Openings, GiveTheirOwnReason) {
    const Opening& c = GetParam();
    TempFolder folder;
    write_file(folder / "some-file", "x");
    const auto tried = folder / c.where;
    const Failure failure = input_error("subtitle.srt", tried, c.error_number, "Put it there.");
    EXPECT_EQ(std::string(failure.what()), "Cannot open subtitle.srt in " + tried.string() + ": " + c.reason);
}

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
        Opening{"DiskError", "", EIO, "input/output error. Check the disk and try again."}),
    [](const ::testing::TestParamInfo<Opening>& row) { return std::string(row.param.name); });

TEST(FileError, AWriteIntoAMissingFolderNamesTheFolder) {
    TempFolder folder;
    const Failure failure =
        file_error("Cannot write", "sous-titres.srt", folder / "gone", ENOENT, "Check it.");
    EXPECT_EQ(std::string(failure.what()), "Cannot write sous-titres.srt in " + (folder / "gone").string() +
                                               ": the folder does not exist. Check the folder's name, or "
                                               "create the folder.");
    const Failure full = file_error("Cannot write", "sous-titres.srt", folder.path(), ENOSPC, "Check it.");
    EXPECT_EQ(std::string(full.what()),
              "Cannot write sous-titres.srt in " + folder.path().string() + ": the disk is full. Check it.");
}

TEST(FileError, KeepsTheFolderAsAPartOfItsOwn) {
    const Failure failure = input_error("subtitle.txt", "/no/such/place", ENOENT, "");
    ASSERT_EQ(failure.parts().size(), 3u);
    EXPECT_EQ(failure.parts()[0].kind, MessagePart::Kind::Plain);
    EXPECT_EQ(failure.parts()[1].kind, MessagePart::Kind::Path);
    EXPECT_EQ(failure.parts()[1].bytes, "/no/such/place");
    EXPECT_EQ(failure.parts()[2].kind, MessagePart::Kind::Plain);
}

TEST(FileError, AWorkingFolderThatCannotBeFound) {
    EXPECT_EQ(std::string(
                  working_folder_error(std::make_error_code(std::errc::no_such_file_or_directory)).what()),
              "Cannot get the working folder: it has been deleted or moved. Start again from a folder that "
              "exists.");
    EXPECT_EQ(std::string(working_folder_error(std::make_error_code(std::errc::permission_denied)).what()),
              "Cannot get the working folder: permission denied. Start again from a folder that exists.");
}

}  // namespace
}  // namespace cuewright
