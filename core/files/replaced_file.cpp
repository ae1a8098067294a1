#include "core/files/replaced_file.h"

#include <algorithm>
#include <cstring>

#include "core/files/folder_entries.h"

namespace cuewright {

namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
// For a file gone between the look and the opening.
constexpr std::string_view kGoneAdvice = "Try again.";

}  // namespace

ReplacedFile::ReplacedFile(const WorkingFolder& folder, std::string_view name)
    : folder_(folder), name_(name) {
    // A link that leads nowhere is no file to lose: the output makes its target.
    if (!leads_to_entry(folder, name_)) return;
    file_ = std::make_unique<InputFile>(folder, name, kGoneAdvice);
    block_ = std::make_unique<char[]>(kBlockSize);
}

ReplacedFile::~ReplacedFile() = default;

bool ReplacedFile::fill() {
    if (position_ < size_) return true;
    size_ = file_->read(block_.get(), kBlockSize);
    position_ = 0;
    return size_ > 0;
}

void ReplacedFile::compare(std::string_view bytes) {
    if (!file_) return;
    while (!differs_ && !bytes.empty()) {
        if (!fill()) {
            differs_ = true;  // the new file is longer
            return;
        }
        const std::size_t length = std::min(bytes.size(), size_ - position_);
        differs_ = std::memcmp(bytes.data(), block_.get() + position_, length) != 0;
        position_ += length;
        bytes.remove_prefix(length);
    }
}

bool ReplacedFile::differs() {
    if (!file_) return differs_;
    if (!differs_) differs_ = fill();  // the old file is longer
    // Closed before the commit: Windows replaces no file held open.
    file_.reset();
    block_.reset();
    return differs_;
}

std::string ReplacedFile::bytes() const {
    InputFile file(folder_, name_, kGoneAdvice);
    std::string bytes;
    for (;;) {
        const std::size_t size = bytes.size();
        bytes.resize(size + kBlockSize);
        const std::size_t got = file.read(bytes.data() + size, kBlockSize);
        bytes.resize(size + got);
        if (got == 0) return bytes;
    }
}

}  // namespace cuewright
