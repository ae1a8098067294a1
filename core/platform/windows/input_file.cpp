#include "core/files/input_file.h"

#include <algorithm>
#include <cerrno>

#include "core/files/file_error.h"
#include "core/files/file_kind.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

HANDLE handle_of(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

}  // namespace

// Only a file on a disk is read: the names of devices (NUL, CON, COM1...)
// and pipes open as something else, which is refused before anything is
// read from it.
InputFile::InputFile(const std::filesystem::path& folder, std::string_view name,
                     std::string_view missing_advice)
    : folder_(folder), name_(name) {
    const auto path = folder / path_from_utf8(name);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw input_error(name, folder, EISDIR, missing_advice);
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw input_error(name, folder, errno_of(::GetLastError()), missing_advice);
    const DWORD type = ::GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        throw not_a_regular_file("Cannot open", name, folder,
                                 type == FILE_TYPE_PIPE ? FileKind::named_pipe : FileKind::device,
                                 "Give a plain file under that name.");
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

InputFile::~InputFile() {
    if (handle_ != -1) ::CloseHandle(handle_of(handle_));
}

std::size_t InputFile::read(char* buffer, std::size_t capacity) {
    DWORD got = 0;
    const DWORD asked = DWORD(std::min<std::size_t>(capacity, std::size_t{1} << 30));
    if (!::ReadFile(handle_of(handle_), buffer, asked, &got, nullptr))
        throw file_error("Cannot read", name_, folder_, errno_of(::GetLastError()),
                         "Check the disk and try again.");
    return got;
}

}  // namespace cuewright
