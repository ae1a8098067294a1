#include "core/files/folder_lock.h"

#include "core/platform/windows/native.h"
#include "core/platform/windows/temporaries.h"

namespace cuewright {

namespace {

// While the last holder closes the lock file it is being deleted, and
// opening it fails with access denied for that instant; it is then tried
// again. A folder that stays closed to it runs the command unlocked.
constexpr int kAttempts = 200;

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const auto lock_file = folder / L".cuewright-lock";
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        file = ::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_ACCESS_DENIED) return;
        if (file == INVALID_HANDLE_VALUE) ::Sleep(5);
    }
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    OVERLAPPED whole{};
    ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
    remove_stale_temporaries(folder);
}

FolderLock::~FolderLock() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace cuewright
