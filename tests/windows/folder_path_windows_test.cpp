// The working folder read as Windows reads names: shares, the long-path
// form, forms relative to a drive, the spaces and dots that end a name, and
// the device names no folder or file can be reached by.

#include <gtest/gtest.h>

#include <string>

#include "core/files/folder_path.h"
#include "core/platform/windows/device_names.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::failure_of;

// One row of the table below: `given` goes to resolve_folder, `folder` is the exact native path
// expected back, and `notice` says whether a notice must come with it, whatever its wording.
struct Resolution {
    const char* name;
    std::wstring given;
    std::wstring folder;
    bool notice;
};

void PrintTo(const Resolution& c, std::ostream* out) {
    *out << c.name;
}

class FolderResolution : public ::testing::TestWithParam<Resolution> {};

TEST_P(FolderResolution, GivesTheFolderWindowsWouldUse) {
    const Resolution& c = GetParam();
    const ResolvedFolder resolved = resolve_folder(c.given);
    EXPECT_EQ(resolved.path.native(), c.folder);
    EXPECT_EQ(!resolved.notice.empty(), c.notice) << resolved.notice;
}

// With L"Z:\\" in front this makes 243 characters, still under MAX_PATH (260), yet the row
// past_the_old_limit expects the long-path prefix already. A much shorter string would leave both
// limit rows testing nothing.
const std::wstring kLong(240, L'a');

// Changed separators and resolved dot parts bring no notice; dropped spaces and dots do. In
// trailing_space_dot_separator, "ep1 .\" loses the separator, the dot and the space and ends as
// "ep1".
INSTANTIATE_TEST_SUITE_P(
    Forms, FolderResolution,
    ::testing::Values(
        Resolution{"plain", L"Z:\\films\\ep1", L"Z:\\films\\ep1", false},
        Resolution{"trailing_separator", L"Z:\\films\\ep1\\", L"Z:\\films\\ep1", false},
        Resolution{"forward_slashes", L"Z:/films/ep1/", L"Z:\\films\\ep1", false},
        Resolution{"dot_parts", L"Z:\\films\\.\\x\\..\\ep1", L"Z:\\films\\ep1", false},
        Resolution{"drive_root", L"Z:\\", L"Z:\\", false},
        Resolution{"share", L"\\\\server\\share\\ep1", L"\\\\server\\share\\ep1", false},
        Resolution{"share_trailing_separator", L"\\\\server\\share\\ep1\\", L"\\\\server\\share\\ep1", false},
        Resolution{"long_form", L"\\\\?\\C:\\films\\ep1", L"\\\\?\\C:\\films\\ep1", false},
        Resolution{"long_form_share", L"\\\\?\\UNC\\server\\share\\ep1", L"\\\\?\\UNC\\server\\share\\ep1",
                   false},
        // Windows takes the long form as it is, device names and trailing
        // spaces included.
        Resolution{"long_form_as_given", L"\\\\?\\C:\\films\\CON\\ep1 ", L"\\\\?\\C:\\films\\CON\\ep1 ",
                   false},
        Resolution{"trailing_space", L"Z:\\films\\ep1 ", L"Z:\\films\\ep1", true},
        Resolution{"trailing_dot", L"Z:\\films\\ep1.", L"Z:\\films\\ep1", true},
        Resolution{"trailing_space_dot_separator", L"Z:\\films\\ep1 .\\", L"Z:\\films\\ep1", true},
        Resolution{"past_the_old_limit", L"Z:\\" + kLong, L"\\\\?\\Z:\\" + kLong, false},
        Resolution{"share_past_the_old_limit", L"\\\\server\\share\\" + kLong,
                   L"\\\\?\\UNC\\server\\share\\" + kLong, false}),
    testing::CaseName());

TEST(WindowsFolderPath, FormsRelativeToTheCurrentFolderOrDrive) {
    const std::wstring current = std::filesystem::current_path().native();
    // The first two characters are taken as the drive, so the tests must run from a folder below
    // the root of a lettered drive. From C:\work, "\films" gives C:\films and "C:films" gives
    // C:\work\films.
    const std::wstring drive = current.substr(0, 2);
    EXPECT_EQ(resolve_folder(L"\\films").path.native(), drive + L"\\films");
    EXPECT_EQ(resolve_folder(drive + L"films").path.native(), current + L"\\films");
    EXPECT_EQ(resolve_folder(L".").path.native(), current);
}

TEST(WindowsFolderPath, TheNoticeNamesTheFolderAsGivenAndAsTaken) {
    // The space inside the name stays; the run " . " after it goes.
    EXPECT_EQ(
        resolve_folder(L"Z:\\films\\\u00E9p 1 . ").notice,
        "the folder \"\u00E9p 1 . \" is taken as \"\u00E9p 1\": Windows drops the spaces and dots that end a "
        "name.");
}

TEST(WindowsFolderPath, AFolderNamedByADeviceNameIsRefusedNamingIt) {
    struct Case {
        std::wstring given;
        std::string device;
    };
    // The device name may be the last part, a middle part or the whole path. The message repeats
    // that part with its own case and extension: "aux.srt", not "AUX".
    for (const Case& c : {Case{L"Z:\\films\\CON", "CON"}, Case{L"Z:\\films\\aux.srt\\ep1", "aux.srt"},
                          Case{L"nul", "nul"}, Case{L"COM1\\", "COM1"}, Case{L"Z:\\lpt9.txt", "lpt9.txt"},
                          Case{L"\\\\server\\share\\prn", "prn"}}) {
        const std::string given = utf8_of(c.given);
        SCOPED_TRACE(given);
        // The path is quoted as given, not as resolved: L"COM1\\" keeps its separator and L"nul"
        // gains no folder.
        EXPECT_EQ(
            failure_of([&] { resolve_folder(c.given); }),
            "Cannot work in " + given + ": " + c.device +
                " is a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with "
                "or without an extension), so no folder can be reached by it. Give the folder another name.");
    }
}

TEST(WindowsFolderPath, DeviceNamesAreKnownInEveryFormWindowsTakesThem) {
    for (const wchar_t* name :
         {L"CON", L"con", L"Prn", L"AUX", L"nul", L"NUL.txt", L"nul.tar.gz", L"aux.srt", L"COM1", L"com9",
          L"LPT1", L"lpt5.txt", L"CON .srt", L"nul ", L"COM\u00B9", L"lpt\u00B3.txt"})
        EXPECT_TRUE(is_device_name(name)) << utf8_of(name);
    for (const wchar_t* name : {L"", L"CONSOLE", L"NULL", L"COM0", L"COM10", L"LPT", L"LPT0.txt", L"xCON",
                                L"aux_srt", L"subtitle.srt", L"COM\u00B4", L".nul", L"CON-1"})
        EXPECT_FALSE(is_device_name(name)) << utf8_of(name);
}

}  // namespace
}  // namespace cuewright
