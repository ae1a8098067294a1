#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/folder_lock.h"
#include "core/files/line_input.h"

namespace cuewright {

class LineOutput;

// The numbered channels 1 to 3 through which a command reads and writes the
// working files of one folder. A channel is closed, open for reading, or open
// for writing. Closing a written channel commits its file; channels still open
// when the object goes away are dropped, and their outputs never appear.
//
// While the object lives it holds the folder's lock, so commands on one
// folder run one after the other (a second one waits for the first), and on
// taking it removes the temporary files a killed command left there.
class Channels {
public:
    explicit Channels(std::filesystem::path folder);
    ~Channels();
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    // Both throw Failure naming the file and the folder. Only regular files
    // (or links to them) are opened: a device, a named pipe or a socket is
    // refused without being opened for reading, or touched for writing.
    void open_read(int channel, std::string_view name);
    void open_write(int channel, std::string_view name);
    // Opens a channel for reading on text held in memory, as if it were a
    // file of the folder.
    void open_text(int channel, std::string bytes);

    // The lines of a channel open for reading, valid until it is closed.
    LineInput& input(int channel);
    void write_line(int channel, std::string_view text);

    // Closing a channel that is not open does nothing. Closing a written
    // channel moves its file into place and may throw Failure.
    void close(int channel);

    // Closes two written channels as one: either both files are replaced or,
    // when one cannot be, neither is. Throws Failure.
    void close_together(int first, int second);

private:
    struct Slot;
    Slot& slot(int channel);

    std::filesystem::path folder_;
    FolderLock lock_;
    std::array<std::unique_ptr<Slot>, 3> slots_;
};

}  // namespace cuewright
