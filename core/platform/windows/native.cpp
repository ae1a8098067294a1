/*
 * Translates between Windows and the portable code: error codes to errno values, open files to
 * comparable identity strings, and UTF-8 to UTF-16.
 */
#include "core/platform/windows/native.h"

#include <cerrno>
#include <string>

#include "core/platform/windows/handle.h"

namespace cuewright {

// The result is never 0: even ERROR_SUCCESS falls to the default and gives EIO. Callers can
// therefore keep 0 for success.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return ENOENT;
        case ERROR_ACCESS_DENIED: return EACCES;
        // A file open in another program that does not share it: the
        // messages say another program is using it.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return ETXTBSY;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED: return ENOSYS;
        default: return EIO;
    }
}

std::string identity_of(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information)) return {};
    // Volume 7 with index parts 0 and 42 gives "7:0:42". The colons keep parts such as 1 and 23
    // distinct from 12 and 3.
    return std::to_string(information.dwVolumeSerialNumber) + ":" +
           std::to_string(information.nFileIndexHigh) + ":" + std::to_string(information.nFileIndexLow);
}

std::string identity_at(const std::filesystem::path& path) {
    // Asking for attributes alone lets the open succeed beside a handle that shares nothing, and
    // FILE_FLAG_BACKUP_SEMANTICS is what lets it open a folder.
    const Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file ? identity_of(file.get()) : std::string();
}

std::wstring utf16_of(std::string_view utf8) {
    // MultiByteToWideChar treats a size of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = int(utf8.size());
    // This first call only measures. The size is explicit, so no terminating null is counted: "é"
    // is 2 bytes and gives a length of 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

}  // namespace cuewright
