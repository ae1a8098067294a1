/*
 * Opens one input and hands out its bytes in blocks. The constructor does the checking in order:
 * the name, whether it is a folder, the open with its retries, then the type of the opened handle,
 * and it throws at the first that fails. A constructed object therefore holds an open disk file,
 * which the later calls use without testing it again.
 */
#include "core/files/input_file.h"

#include <algorithm>
#include <cerrno>

#include "core/files/file_error.h"
#include "core/files/file_kind.h"
#include "core/files/working_folder.h"
#include "core/platform/windows/device_names.h"
#include "core/platform/windows/handle.h"
#include "core/platform/windows/held_files.h"
#include "core/platform/windows/native.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

constexpr std::string_view kPlainFileAdvice = "Give a plain file under that name.";

}  // namespace

struct InputFile::Native {
    Handle file;
};

// Only a file on a disk is read: the names of devices (NUL, CON, COM1...)
// are refused by name, before any device is opened, and pipes once opened,
// before anything is read from them.
InputFile::InputFile(const std::filesystem::path& folder, std::string_view name,
                     std::string_view missing_advice)
    : folder_(folder), name_(name), native_(std::make_unique<Native>()) {
    const auto path = folder / path_from_utf8(name);
    if (device_name_in(path))
        throw not_a_regular_file("Cannot open", name, folder, FileKind::Device, kPlainFileAdvice);
    // Opening a folder without FILE_FLAG_BACKUP_SEMANTICS fails with access denied, so it is
    // recognised here to be reported as EISDIR. A missing file passes this test and gets its error
    // from the open.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw input_error(name, folder, EISDIR, missing_advice);
    Handle& file = native_->file;
    // Another program may hold it for a moment without sharing it.
    const int refused = retry_while_held(path, [&] {
        // The handle is still empty at each try, so reset closes nothing and the last error stays
        // the one CreateFileW set, which retry_while_held reads.
        file.reset(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        return bool(file);
    });
    if (refused) throw input_error(name, folder, refused, missing_advice);
    const DWORD type = ::GetFileType(file.get());
    if (type != FILE_TYPE_DISK) {
        throw not_a_regular_file("Cannot open", name, folder,
                                 type == FILE_TYPE_PIPE ? FileKind::NamedPipe : FileKind::Device,
                                 kPlainFileAdvice);
    }
}

InputFile::InputFile(const WorkingFolder& folder, std::string_view name, std::string_view missing_advice)
    : InputFile(folder.path(), name, missing_advice) {}

InputFile::~InputFile() = default;

std::size_t InputFile::read(char* buffer, std::size_t capacity) {
    DWORD got = 0;
    // ReadFile counts in 32 bits, and a capacity of 4 GiB would be cut to 0 and look like the end
    // of the file. With at most 1 GiB asked for, a call may return less than a larger capacity
    // before the end.
    const DWORD asked = DWORD(std::min<std::size_t>(capacity, std::size_t{1} << 30));
    if (!::ReadFile(native_->file.get(), buffer, asked, &got, nullptr))
        throw file_error("Cannot read", name_, folder_, errno_of(::GetLastError()),
                         "Check the disk and try again.");
    return got;
}

// Taken from the open handle, so it still describes this file after its name has been given to
// another.
std::string InputFile::identity() const {
    return identity_of(native_->file.get());
}

}  // namespace cuewright
