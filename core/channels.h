#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cuewright {

class LineInput;
class LineOutput;

// The numbered channels 1 to 3 through which a command reads and writes the
// working files of one folder. A channel is closed, open for reading, or open
// for writing. Closing a written channel commits its file; channels still open
// when the object goes away are dropped, and their outputs never appear.
class Channels {
public:
    explicit Channels(std::filesystem::path folder);
    ~Channels();
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    // Both throw Failure naming the file and the folder.
    void open_read(int channel, std::string_view name);
    void open_write(int channel, std::string_view name);

    bool at_end(int channel);
    std::string read_line(int channel);
    // The number of the line last read on a channel open for reading.
    std::size_t line_number(int channel);
    // Whether a channel open for reading has met a NUL byte so far.
    bool saw_nul(int channel);
    void write_line(int channel, std::string_view text);

    // Closing a channel that is not open does nothing. Closing a written
    // channel moves its file into place and may throw Failure.
    void close(int channel);

private:
    struct Slot;
    Slot& slot(int channel);

    std::filesystem::path folder_;
    std::array<std::unique_ptr<Slot>, 3> slots_;
};

}  // namespace cuewright
