#pragma once

#include <filesystem>
#include <memory>

namespace cuewright {

// An exclusive advisory lock on a working folder, held while a command runs,
// so that two commands on one folder, from this process or another, run one
// after the other: the second waits here. A folder that
// cannot be opened, or where the file system has no locks, is not locked;
// the command's own opens then report what is wrong with it. A command never
// runs unlocked while another holds the lock: on Windows, a lock file that
// stays closed to it past its wait of about two seconds (while it is being
// deleted under another holder) throws Failure saying another command is
// working in the folder.
//
// On Linux the lock is flock on the folder itself and nothing is created in
// it. On Windows, where a folder cannot be locked, it is LockFileEx on a
// ".cuewright-lock" file that every holder opens to be deleted on close, so
// the system removes it when the last holder closes it or is killed.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    struct Native;  // the open folder or lock file
    std::unique_ptr<Native> native_;
};

}  // namespace cuewright
