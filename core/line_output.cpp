/*
 * Gathers lines in a block of memory, passes full blocks to the output file and puts the result in
 * place on commit. A commit runs in a fixed order: the rest of the buffer is written, the file is
 * finished, the target is replaced with signals held off, and the folder is flushed last.
 */
#include "core/line_output.h"

#include <system_error>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/signals.h"

namespace cuewright {

namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

}  // namespace

LineOutput::LineOutput(const std::filesystem::path& folder, std::string_view name) : file_(folder, name) {
    buffer_.reserve(kBlockSize);
}

LineOutput::~LineOutput() = default;

void LineOutput::write_line(std::string_view text) {
    put(text);
    put("\r\n");
}

void LineOutput::put(std::string_view bytes) {
    // With 65,000 bytes buffered, 600 more would pass 65,536, so the buffer is written first and
    // the 600 start the next block. Writing the old bytes first also keeps a long line in its
    // place.
    if (buffer_.size() + bytes.size() > kBlockSize) {
        file_.write(buffer_);
        buffer_.clear();
        // A long line goes straight to the file rather than through a copy.
        if (bytes.size() >= kBlockSize) return file_.write(bytes);
    }
    buffer_.append(bytes);
}

void LineOutput::finish() {
    file_.write(buffer_);
    buffer_.clear();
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
    // Both files are finished before either target is touched, so a failure to write or flush the
    // second leaves both old files in place.
    second.finish();
    {
        SignalsHeld held;
        // Has to come before the first replacement, because undo_replace needs to know whether an
        // old file was kept.
        const OutputFile::Old old = first.file_.keep_old_aside();
        first.file_.replace_target();
        try {
            second.file_.replace_target();
        } catch (const Failure& failure) {
            const int error = first.file_.undo_replace(old);
            // With the first target restored, the second's failure says all there is to say.
            // Otherwise its message is extended to name the file left new.
            if (error == 0) throw;
            auto parts = failure.parts();
            parts.emplace_back(" " + first.file_.shown_name() + " in ");
            parts.push_back(path_part(first.file_.folder()));
            parts.emplace_back(" is new and could not be put back as it was (" +
                               std::generic_category().message(error) + "): run the command again.");
            throw Failure(std::move(parts));
        }
    }
    first.file_.sync_folder();
    second.file_.sync_folder();
}

}  // namespace cuewright
