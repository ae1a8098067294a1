#include "core/files/working_folder.h"

#include <utility>

#include "core/files/file_error.h"
#include "core/platform/windows/handle.h"
#include "core/platform/windows/native.h"

namespace cuewright {

namespace {

// Every holder opens the lock file to be deleted on close. Once the first
// holder has closed it, it is being deleted: opening it fails with access
// denied until every handle on it is closed, and a waiter that gets its lock
// lets it go at once so that the next holder makes a new one. That takes a
// moment; a lock file that stays closed this long belongs to a command that
// is still at work (or another program holds it without sharing it), and the
// command fails rather than run unlocked beside it.
constexpr ULONGLONG kWaitMs = 2000;
constexpr DWORD kPauseMs = 5;

bool being_deleted(HANDLE file) {
    FILE_STANDARD_INFO info{};
    return ::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

// Whether the open just failed because the lock file exists and is kept
// from this command: being deleted, or held by another program without
// sharing it.
bool kept_from_lock_file(const std::filesystem::path& lock_file) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return true;
    return error == ERROR_ACCESS_DENIED &&
           (::GetFileAttributesW(lock_file.c_str()) != INVALID_FILE_ATTRIBUTES ||
            ::GetLastError() != ERROR_FILE_NOT_FOUND);
}

}  // namespace

struct WorkingFolder::Native {
    Handle file;  // the lock file
};

WorkingFolder::WorkingFolder(std::filesystem::path path, bool locked)
    : path_(std::move(path)), native_(std::make_unique<Native>()) {
    if (!locked) return;
    const std::filesystem::path& folder = path_;
    const auto lock_file = folder / L".cuewright-lock";
    Handle& file = native_->file;
    ULONGLONG began = ::GetTickCount64();
    for (;;) {
        file.reset(::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file) {
            // A file system without locks runs the command without one, as
            // no other command can hold one there either.
            OVERLAPPED whole{};
            ::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
            if (!being_deleted(file.get())) break;
            file.reset();
            began = ::GetTickCount64();  // the wait for the holder is not this wait
        } else if (!kept_from_lock_file(lock_file)) {
            // No folder, or one where no file can be made, which no other
            // command can lock either: the command's own opens say what is
            // wrong with it.
            return;
        }
        if (::GetTickCount64() - began >= kWaitMs) throw folder_busy_error(folder);
        ::Sleep(kPauseMs);
    }
}

WorkingFolder::~WorkingFolder() = default;

// Outputs that lead into another folder do not lock it here: see
// working_folder.h.
int WorkingFolder::relocks() const {
    return 0;
}

}  // namespace cuewright
