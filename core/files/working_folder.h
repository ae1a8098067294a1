#pragma once

#include <filesystem>
#include <memory>

namespace cuewright {

// The working folder of one command, opened once and locked while the
// object lives, so that two commands on one folder, from this process or
// another, run one after the other: the second waits here.
//
// Linux: the folder is opened once and every name of it is looked up in the
// folder opened (openat, renameat, unlinkat...), so a link on the way to it
// (-C LINK) that is re-pointed while the command runs cannot move the work;
// the lock is flock on the folder itself and nothing is created in it. Each
// other folder an output really lands in is locked too (lock_also), all of
// them in the order of their device and inode, so that two commands whose
// outputs lead into each other's folders cannot wait for each other for
// ever. A folder that cannot be opened is not locked, and the command's own
// opens report what is wrong with it; a file system without locks runs the
// command unlocked, as no command can lock there.
//
// Windows: names are looked up by the folder's path. A lock file
// ".cuewright-lock" that every holder opens to be deleted on close holds
// the lock (LockFileEx), and the system removes it when the last holder
// closes it or is killed; while it is open the folder can be neither
// renamed nor removed, so the path leads to it for as long as the command
// runs, unless it goes through a junction or a link that is re-pointed.
// Only the working folder is locked: an output that leads into another
// folder is written with MOVEFILE_REPLACE_EXISTING there, unlocked. A
// lock file that stays closed to a command past its wait of about two
// seconds (while it is being deleted under another holder) throws Failure
// saying another command is working in the folder.
class WorkingFolder {
public:
    // Unlocked, the folder is only opened: for a writer beside the commands,
    // as some tests have.
    explicit WorkingFolder(std::filesystem::path path, bool locked = true);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // The folder as given, for messages.
    const std::filesystem::path& path() const { return path_; }
    // How many times the locks were let go and taken again, in order, to
    // add another folder's (always 0 on Windows): what was done in the
    // working folder under the lock is then done again.
    int relocks() const;

    struct Native;  // the open folder and the locks
    Native& native() const { return *native_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<Native> native_;
};

}  // namespace cuewright
