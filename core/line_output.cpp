#include "core/line_output.h"

#include <cerrno>
#include <random>

#include "core/file_error.h"

namespace cuewright {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::string_view kAdvice =
    "Check that the folder can be written to and that the file is not read-only or open in another program.";

// Creates a new file with a name nobody else uses, beside the target, so the
// final rename stays within one file system.
std::FILE* create_temporary(const std::filesystem::path& target, std::filesystem::path& path) {
    const std::string name = target.filename().string();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target.parent_path() / ("." + name + "." + std::to_string(random() % 1000000) + ".tmp");
        errno = 0;
        if (std::FILE* file = std::fopen(path.c_str(), "wbx")) return file;
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

}  // namespace

LineOutput::LineOutput(const std::filesystem::path& folder, std::string name)
    : folder_(folder), name_(std::move(name)), target_(folder_ / name_) {
    std::error_code ignored;
    // A link is written through, as a plain write would: the link stays and
    // the file it points to is replaced.
    if (std::filesystem::is_symlink(target_, ignored)) target_ = std::filesystem::weakly_canonical(target_, ignored);
    // An existing target that cannot be written (read-only, a folder) is
    // refused as it would be without the temporary file; opening it this way
    // changes nothing in it.
    if (std::filesystem::exists(target_, ignored)) {
        errno = 0;
        std::FILE* probe = std::fopen(target_.c_str(), "r+b");
        if (!probe) fail(errno);
        std::fclose(probe);
    }
    errno = 0;
    file_ = create_temporary(target_, temporary_);
    if (!file_) fail(errno);
    buffer_.reserve(kBlockSize);
}

LineOutput::~LineOutput() {
    if (file_) {
        std::fclose(file_);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void LineOutput::write_line(std::string_view text) {
    put(text);
    put("\r\n");
}

void LineOutput::put(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlockSize) flush_buffer();
}

void LineOutput::flush_buffer() {
    if (buffer_.empty()) return;
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) fail(errno);
    buffer_.clear();
}

void LineOutput::commit() {
    flush_buffer();
    errno = 0;
    int closed = std::fclose(file_);
    file_ = nullptr;
    std::error_code error;
    if (closed != 0) {
        error = std::error_code(errno, std::generic_category());
    } else {
        // The new file keeps the permissions of the one it replaces.
        std::error_code ignored;
        const auto old = std::filesystem::status(target_, ignored);
        if (std::filesystem::exists(old))
            std::filesystem::permissions(temporary_, old.permissions(), ignored);
        std::filesystem::rename(temporary_, target_, error);
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        fail(error.value());
    }
}

void LineOutput::fail(int error_number) {
    throw file_error("Cannot write", name_, folder_, error_number, kAdvice);
}

}  // namespace cuewright
