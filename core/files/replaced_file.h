#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/input_file.h"
#include "core/files/working_folder.h"

namespace cuewright {

// A working file about to be replaced, compared with the bytes that will
// replace it as they are written, a block of the old file at a time, so
// neither file is ever held whole for the comparison.
class ReplacedFile {
public:
    // Opens `name` in `folder` when it exists (or a link of that name leads
    // to a file), looked up in the folder opened. Throws Failure when it
    // exists but cannot be read: what cannot be kept is not replaced.
    ReplacedFile(const WorkingFolder& folder, std::string_view name);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // The next bytes written, as many lines at once as the writer has.
    void compare(std::string_view bytes);

    // Whether the old file exists and its bytes differ from the bytes
    // given, a longer old file included; the comparison ends and the file
    // is closed. Throws Failure.
    bool differs();

    // The old file's bytes, read anew from its start. Throws Failure.
    std::string bytes() const;

private:
    // Makes the next unread bytes of the old file available; false at its end.
    bool fill();

    const WorkingFolder& folder_;
    std::string name_;
    std::unique_ptr<InputFile> file_;  // none when there is no old file or the comparison ended
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;      // bytes in the block
    std::size_t position_ = 0;  // the next byte of the block to compare
    bool differs_ = false;
};

}  // namespace cuewright
