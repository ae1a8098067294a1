#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/line_input.h"
#include "core/files/working_folder.h"
#include "core/messages/failure.h"

namespace cuewright {

class LineOutput;

// A file written whole in the same commit as a pair, after it: Format's copy
// of the subtitle.txt it replaces, under `name` in the working folder. With
// `of`, the working file it copies, it takes that file's mode (and, run as
// root, its owner), as that file's replacement does.
struct KeptCopy {
    std::string name;
    std::string bytes;
    std::string of;
};

// The numbered channels 1 to 3 through which a command reads and writes the
// working files of one folder. A channel is closed, open for reading, or open
// for writing. Closing a written channel commits its file; channels still open
// when the object goes away are dropped, and their outputs never appear.
//
// While the object lives it holds the folder's lock, so commands on one
// folder run one after the other (a second one waits for the first). On
// taking it, it finishes a commit a killed command left (commit_together),
// then removes the temporary files a killed command left there. A commit
// that can no longer be finished makes the pair unreadable: opening
// subtitle.txt or subtitle.dat fails, saying to run Format again, until
// Format writes the pair anew.
class Channels {
public:
    explicit Channels(std::filesystem::path folder);
    ~Channels();
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    // Both throw Failure naming the file and the folder. Only regular files
    // (or links to them) are opened: a device, a named pipe or a socket is
    // refused without being opened for reading, or touched for writing. No
    // file is two files: an output that is, through links or hard links, a
    // file the command reads or another it writes is refused, naming both,
    // before anything is written.
    void open_read(int channel, std::string_view name);
    void open_write(int channel, std::string_view name);
    // Opens a channel for reading on text held in memory, as if it were a
    // file of the folder.
    void open_text(int channel, std::string bytes);

    // The working folder opened, for what a command reads beside its
    // channels.
    const WorkingFolder& folder() const { return folder_; }

    // The lines of a channel open for reading, valid until it is closed.
    LineInput& input(int channel);
    void write_line(int channel, std::string_view text);
    // The output of a channel open for writing, valid until it is closed,
    // for a command that writes much through it.
    LineOutput& output(int channel);

    // Closing a channel that is not open does nothing. Closing a written
    // channel moves its file into place and may throw Failure.
    void close(int channel);

    // Closes two written channels as one commit (commit_together): either
    // both files are replaced or neither is. With `copy`, a third file is
    // written and put in place in the same commit, after the pair. Throws
    // Failure.
    void close_together(int first, int second, const std::optional<KeptCopy>& copy = std::nullopt);

private:
    struct Slot;
    Slot& slot(int channel);
    // Notes the file `name` opened as `identity`, refusing an output that is
    // a file already opened.
    void claim(const std::string& identity, std::string_view name, bool read);
    // A new output `name`, its mode taken from the file `like`, claimed.
    std::unique_ptr<LineOutput> new_output(std::string_view name, std::string_view like = {});
    // Under the lock, before anything else and again whenever the locks were
    // taken anew: an interrupted commit finished, stale temporaries removed.
    void settle();

    struct Opened {
        std::string identity;
        std::string name;
        bool read;
    };

    // Every name is looked up in the folder opened; locked while this lives.
    WorkingFolder folder_;
    std::optional<Failure> unfinished_;  // why the pair cannot be read, when it cannot
    int relocks_ = 0;                    // the folder's relocks() when last settled
    std::array<std::unique_ptr<Slot>, 3> slots_;
    std::vector<Opened> opened_;  // every file the command opened, in order
};

}  // namespace cuewright
