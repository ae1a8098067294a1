/*
 * Renames, removes, identifies and flushes entries of a folder. Each function first has place()
 * turn the folder and name into a descriptor and a name for the *at system calls; an empty
 * `folder` means the working folder, reached through its open descriptor when it has one. Renaming
 * and removing return 0 or an errno value, while the other functions show a failure by an empty
 * string, by false or not at all.
 */
#include "core/files/folder_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/disk_faults.h"
#include "core/platform/linux/descriptor.h"
#include "core/platform/linux/file_identity.h"
#include "core/platform/linux/working_folder.h"

namespace cuewright {

namespace {

// The folder to look `name` up in and the name to look up there: the
// working folder opened, or, for another folder, the whole path.
struct Place {
    // Borrowed from the WorkingFolder or AT_FDCWD, so it is not closed here and must not outlive
    // its owner.
    int dir;
    std::string name;
};

Place place(const WorkingFolder& working, const std::string& folder, const std::string& name) {
    if (!folder.empty()) return {AT_FDCWD, folder + "/" + name};
    const Descriptor& dir = working.native().dir;
    return {dir ? dir.get() : AT_FDCWD, dir ? name : (working.path() / name).string()};
}

}  // namespace

int rename_entry(const WorkingFolder& working, const std::string& folder, const std::string& from,
                 const std::string& to) {
    if (const int error = injected_fault(DiskStep::Replace)) return error;
    const Place old_place = place(working, folder, from), new_place = place(working, folder, to);
    return ::renameat(old_place.dir, old_place.name.c_str(), new_place.dir, new_place.name.c_str()) == 0
               ? 0
               : errno;
}

int remove_entry(const WorkingFolder& working, const std::string& folder, const std::string& name) {
    const Place entry = place(working, folder, name);
    // Without AT_REMOVEDIR a folder is refused, and a link is removed itself, not what it leads
    // to.
    return ::unlinkat(entry.dir, entry.name.c_str(), 0) == 0 ? 0 : errno;
}

std::string entry_identity(const WorkingFolder& working, const std::string& folder, const std::string& name) {
    const Place entry = place(working, folder, name);
    struct stat status {};
    if (::fstatat(entry.dir, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return identity_of(status);
}

bool leads_to_entry(const WorkingFolder& working, const std::string& name) {
    const Place entry = place(working, {}, name);
    struct stat status {};
    // Follows links, unlike entry_identity, so a link whose target is gone gives false.
    return ::fstatat(entry.dir, entry.name.c_str(), &status, 0) == 0;
}

void flush_folder(const WorkingFolder& working, const std::string& folder) {
    // The name "." makes place() give the folder itself: "/out" becomes "/out/.".
    const Place entry = place(working, folder, ".");
    const Descriptor dir(::openat(entry.dir, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir && !injected_fault(DiskStep::FlushFolder, dir.get())) ::fsync(dir.get());
}

}  // namespace cuewright
