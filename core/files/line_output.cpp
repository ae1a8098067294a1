#include "core/files/line_output.h"

#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "core/files/signals.h"
#include "core/messages/failure.h"

namespace cuewright {

namespace {

// Large blocks: fewer system calls, and the disk sees long writes.
constexpr std::size_t kBlockSize = std::size_t{1024} * 1024;

}  // namespace

LineOutput::LineOutput(const std::filesystem::path& folder, std::string_view name)
    : file_(folder, name), buffer_(new char[kBlockSize]) {}

LineOutput::~LineOutput() = default;

void LineOutput::write_line(std::string_view text) {
    constexpr std::string_view kLineEnd = "\r\n";
    if (buffered_ + text.size() + kLineEnd.size() <= kBlockSize) {
        if (!text.empty()) std::memcpy(buffer_.get() + buffered_, text.data(), text.size());
        std::memcpy(buffer_.get() + buffered_ + text.size(), kLineEnd.data(), kLineEnd.size());
        buffered_ += text.size() + kLineEnd.size();
        return;
    }
    put(text);
    put(kLineEnd);
}

void LineOutput::put(std::string_view bytes) {
    if (buffered_ + bytes.size() > kBlockSize) {
        file_.write({buffer_.get(), buffered_});
        buffered_ = 0;
        // A long line goes straight to the file rather than through a copy.
        if (bytes.size() >= kBlockSize) return file_.write(bytes);
    }
    if (!bytes.empty()) std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
}

void LineOutput::finish() {
    file_.write({buffer_.get(), buffered_});
    buffered_ = 0;
    file_.finish();
}

void LineOutput::commit() {
    finish();
    {
        SignalsHeld held;
        file_.replace_target();
    }
    file_.sync_folder();
}

void commit_together(LineOutput& first, LineOutput& second) {
    first.finish();
    second.finish();
    // Signals are held across the renames only: keeping the old file aside
    // may meet a slow disk, and a signal then still ends the command.
    const OutputFile::Old old = first.file_.keep_old_aside();
    {
        SignalsHeld held;
        first.file_.replace_target();
        try {
            second.file_.replace_target();
        } catch (const Failure& failure) {
            const int error = first.file_.undo_replace(old);
            if (error == 0) throw;
            Message message = failure.message();
            message += " " + first.file_.shown_name() + " in ";
            message += path_part(first.file_.folder());
            message += " is new and could not be put back as it was (" +
                       std::generic_category().message(error) + "): run the command again.";
            throw Failure(std::move(message));
        }
    }
    first.file_.sync_folder();
    second.file_.sync_folder();
}

}  // namespace cuewright
