#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace cuewright {

// Writes lines, each followed by CR LF, to a temporary file beside the target.
// commit() moves the finished file over the target, keeping its permissions;
// an output that is never committed is removed, so a failed command leaves
// the target as it was.
class LineOutput {
public:
    // Throws Failure when the target cannot be written.
    LineOutput(const std::filesystem::path& folder, std::string name);
    ~LineOutput();
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    void write_line(std::string_view text);

    // Flushes, closes and renames over the target. Throws Failure.
    void commit();

private:
    void put(std::string_view bytes);
    void flush_buffer();
    [[noreturn]] void fail(int error_number);

    std::filesystem::path folder_;
    std::string name_;
    std::filesystem::path target_;  // where a link named name_ points, if it is one
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

}  // namespace cuewright
