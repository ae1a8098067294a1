#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/output_file.h"

namespace cuewright {

// Writes lines, each followed by CR LF, to a temporary file beside the target
// and puts it in place on commit (see OutputFile): a failure, a signal, a kill
// or a power cut leaves the old file or the new one. An output that is never
// committed leaves nothing behind.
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
    void finish();

    OutputFile file_;
    std::unique_ptr<char[]> buffer_;  // one block, filled before it is written
    std::size_t buffered_ = 0;
};

void commit_together(LineOutput& first, LineOutput& second);

}  // namespace cuewright
