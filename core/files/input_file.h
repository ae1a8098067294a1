#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cuewright {

class WorkingFolder;

// A working file open for reading, closed when the object goes.
class InputFile {
public:
    // Only a regular file (or a link to one) is opened: a device, a named
    // pipe or a socket is refused without waiting on it or reading from it.
    // Throws Failure naming the file and the folder; a missing file gets
    // `missing_advice`.
    InputFile(const std::filesystem::path& folder, std::string_view name, std::string_view missing_advice);
    // The file `name` of a working folder, looked up in the folder opened.
    InputFile(const WorkingFolder& folder, std::string_view name, std::string_view missing_advice);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `capacity` bytes; 0 at the end. Throws Failure.
    std::size_t read(char* buffer, std::size_t capacity);
    // Which file is open (device and inode; volume and file index on
    // Windows), in entry_identity's form, to tell it from the outputs.
    std::string identity() const;

private:
    std::filesystem::path folder_;
    std::string name_;
    struct Native;  // the open file
    std::unique_ptr<Native> native_;
};

}  // namespace cuewright
