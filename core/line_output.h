#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/descriptor.h"

namespace cuewright {

// Writes lines, each followed by CR LF, to a temporary file beside the target
// and puts it in place on commit, as trusted savers do: the file is flushed
// to disk before it is renamed over the target and the folder after, so a
// failure, a signal, a kill or a power cut leaves the old file or the new one.
//
// The temporary file has no name while it is written (O_TMPFILE; a named one
// where the file system lacks that) and has from its first byte the mode the
// result will have: the old file's, or 0666 less the umask for a new one.
// An output that is never committed leaves nothing behind.
//
// A target that is a link is written through to the file it leads to, as a
// shell redirection would, even when that file does not exist yet; messages
// then name the folder the file is really in. A target that is, or leads to,
// a folder, a device, a named pipe or a socket is refused before anything
// is created.
class LineOutput {
public:
    // Throws Failure when the target cannot be written.
    LineOutput(const std::filesystem::path& folder, std::string_view name);
    ~LineOutput();
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    void write_line(std::string_view text);

    // Puts the finished file in place. Throws Failure, leaving the target as
    // it was.
    void commit();

    // Puts two finished files in place as one: both are written out, flushed
    // and closed before either is renamed, and when the second rename fails
    // the first target is put back as it was (or removed, if it did not
    // exist). Only a kill or a power cut between the two renames can leave
    // one new file beside the other's old one. Throws Failure.
    friend void commit_together(LineOutput& first, LineOutput& second);

private:
    void put(std::string_view bytes);
    void write_out(std::string_view bytes);
    void finish();
    void replace_target();
    void sync_folder();
    [[noreturn]] void fail(int error_number) const;

    std::filesystem::path folder_;  // where the file is really written
    std::string shown_name_;        // the name messages give
    std::string leaf_;              // the target's name in folder_
    Descriptor dir_;
    Descriptor fd_;                   // open for writing until the file is finished
    Descriptor hold_;                 // keeps the writer's lock, and an unnamed file, after that
    std::string temporary_;           // the temporary file's name, once it has one
    int slot_ = -1;                   // its entry among the names a signal removes
    std::unique_ptr<char[]> buffer_;  // one block, filled before it is written
    std::size_t buffered_ = 0;
};

void commit_together(LineOutput& first, LineOutput& second);

}  // namespace cuewright
