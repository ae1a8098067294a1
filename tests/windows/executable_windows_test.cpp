// cuewright-cli.exe as Windows sees it before it runs: its version resource
// and the manifest that makes long paths and UTF-8 work.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "version.h"

namespace cuewright {
namespace {

// Reads the built program's resources from its file without starting it, so a wrong build setting
// shows up even if the program would still run. One test queries the version block for its texts
// and its binary number, and holds both against the same constant; the other maps the file as data
// and searches the embedded manifest's text. Each test opens the file for itself, so their order
// is free.
const wchar_t* const kCli = L"" CUEWRIGHT_CLI;

// Widens byte by byte, which is right for ASCII alone: a UTF-8 é, two bytes long, would become two
// wide characters.
std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(WindowsExecutable, TheVersionResourceNamesTheProductItsVersionAndCopyright) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(kCli, &ignored);
    ASSERT_NE(size, 0u) << "no version resource: error " << ::GetLastError();
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(kCli, 0, size, info.data()));

    struct Case {
        const wchar_t* key;
        std::wstring expected;
    };
    const std::wstring version = wide(kVersion);
    for (const Case& c : {Case{L"ProductName", L"Cuewright"}, Case{L"ProductVersion", version},
                          Case{L"FileVersion", version}, Case{L"OriginalFilename", L"cuewright-cli.exe"},
                          Case{L"LegalCopyright", wide(CUEWRIGHT_COPYRIGHT)}}) {
        SCOPED_TRACE(c.key);
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + c.key;
        // The pointer received leads into info's buffer, so it needs no freeing but must not
        // outlive info.
        ASSERT_TRUE(::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(value), c.expected);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each DWORD packs two 16-bit parts: 0x00010002 and 0x00030000 give "1.2.3". The fourth part
    // is not compared.
    const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, version);
}

TEST(WindowsExecutable, TheManifestDeclaresLongPathsUtf8AndTheSupportedWindows) {
    const HMODULE cli =
        ::LoadLibraryExW(kCli, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(cli, nullptr) << "error " << ::GetLastError();
    const HRSRC found = ::FindResourceW(cli, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no manifest";
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(cli, found)));
    // Copied with its explicit size, since resource data need not end in a null, and before
    // FreeLibrary unmaps the bytes.
    const std::string manifest(bytes, ::SizeofResource(cli, found));
    ::FreeLibrary(cli);
    for (const char* part :
         {"<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<",
          "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
          "<requestedExecutionLevel level=\"asInvoker\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace cuewright
