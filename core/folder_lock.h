#pragma once

#include <filesystem>

namespace cuewright {

// An exclusive advisory lock (flock) on a working folder, held while a
// command runs, so that two commands on one folder, from this process or
// another, run one after the other: the second waits here. Nothing is
// created in the folder. A folder that cannot be opened is not locked; the
// command's own opens then report what is wrong with it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The open folder, or -1.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace cuewright
