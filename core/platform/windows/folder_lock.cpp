#include "core/files/folder_lock.h"

#include "core/platform/windows/handle.h"
#include "core/platform/windows/native.h"
#include "core/platform/windows/temporaries.h"

namespace cuewright {

namespace {

// While the last holder closes the lock file it is being deleted, and
// opening it fails with access denied for that instant; it is then tried
// again. A folder that stays closed to it runs the command unlocked.
constexpr int kAttempts = 200;

}  // namespace

struct FolderLock::Native {
    Handle file;
};

FolderLock::FolderLock(const std::filesystem::path& folder) : native_(std::make_unique<Native>()) {
    const auto lock_file = folder / L".cuewright-lock";
    Handle& file = native_->file;
    for (int attempt = 0; attempt < kAttempts && !file; ++attempt) {
        file.reset(::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!file && ::GetLastError() != ERROR_ACCESS_DENIED) return;
        if (!file) ::Sleep(5);
    }
    if (!file) return;
    OVERLAPPED whole{};
    ::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
    remove_stale_temporaries(folder);
}

FolderLock::~FolderLock() = default;

}  // namespace cuewright
