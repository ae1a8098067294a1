#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cuewright {

class WorkingFolder;

// The file one output is written to: a temporary file beside the target,
// flushed to disk and put over the target in one step, as trusted savers do.
// LineOutput decides what is written and when; this holds how the system is
// asked to do it, one implementation for Linux and one for Windows.
//
// Linux: the temporary file has no name while it is written (O_TMPFILE; a
// named one where the file system lacks that) and from its first byte the
// mode the result will have; renameat puts it in place and the folder is
// flushed after. Windows: a named temporary file, FlushFileBuffers, then
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
//
// A target that is a link is written through to the file it leads to;
// messages then name the folder the file is really in. A target that is, or
// leads to, a folder, a device, a named pipe or a socket is refused before
// anything is created. Every failure throws Failure naming the file and
// the folder. The name is looked up in the working folder opened, and the
// folder the file really lands in is locked with it (Linux; see
// WorkingFolder).
class OutputFile {
public:
    // The new file gets the mode of the file it replaces (and, run as root
    // over someone else's file, its owner), or, given `like`, of the file of
    // that name in the working folder, whose copy it is (Windows has no
    // modes to give).
    OutputFile(WorkingFolder& folder, std::string_view name, std::string_view like = {});
    // Removes the temporary file, and a kept-aside old file, that are left.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Flushes the file to disk and closes it for writing; it keeps a name
    // and stays held until it is in place.
    void finish();
    void replace_target();
    // Flushes the folder the file is in, so that its new entries survive a
    // power cut. A file system that cannot flush folders is passed over;
    // a flush that fails throws Failure, which the caller ignores once the
    // work is done (see commit_together).
    void sync_folder();

    // For a pair of outputs, before this one replaces its target: the old
    // target kept aside under a temporary name (a second hard link to the
    // same file), to be put back when the other output cannot be.
    enum class Old { None, Kept, NotKept };
    Old keep_old_aside();
    // Undoes replace_target: puts the kept file back, or removes the new one
    // when there was no old one. 0 or the error number that prevented it.
    int undo_replace(Old old);

    // For a journaled commit: the temporary's name in folder() once it has
    // one (after finish), and the target's.
    std::string temporary() const;
    const std::string& target() const { return leaf_; }
    // Which file the output replaces, in entry_identity's form; for a target
    // that does not exist yet, its folder's identity and its name. Two
    // outputs, or an output and an input, with one identity are one file.
    std::string identity() const;
    // Leaves the finished temporary for the next command to put in place
    // from the journal: it is no longer removed when the object goes.
    void leave_temporary();
    // Removes the old target kept aside, once it is not needed.
    void drop_old();

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& shown_name() const { return shown_name_; }

private:
    [[noreturn]] void fail(int error_number) const;

    std::filesystem::path folder_;  // where the file is really written
    std::string shown_name_;        // the name messages give
    std::string leaf_;              // the target's name in folder_, UTF-8
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace cuewright
