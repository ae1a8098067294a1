#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/files/output_file.h"
#include "core/files/working_folder.h"
#include "core/text/line_end.h"

namespace cuewright {

class BlockWriter;

// Writes lines, each followed by CR LF, to a temporary file beside the target
// and puts it in place on commit (see OutputFile): a failure, a signal, a kill
// or a power cut leaves the old file or the new one. An output that is never
// committed leaves nothing behind. From its second block on, each full block
// is written by a thread of its own while the next one fills (BlockWriter);
// a write that fails throws its Failure at the next full block or at commit.
class LineOutput {
public:
    // Throws Failure when the target cannot be written. `like`: see
    // OutputFile.
    LineOutput(WorkingFolder& folder, std::string_view name, std::string_view like = {});
    ~LineOutput();
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    // Called for every line, so what fits in the block is copied here,
    // inline; the rest goes out of line.
    void write_line(std::string_view text) {
        if (text.size() + kLineEnd.size() > kBlockSize - buffered_) return write_line_across(text);
        if (!text.empty()) std::memcpy(buffer_.get() + buffered_, text.data(), text.size());
        std::memcpy(buffer_.get() + buffered_ + text.size(), kLineEnd.data(), kLineEnd.size());
        buffered_ += text.size() + kLineEnd.size();
    }
    // Writes bytes as they are, for a file copied whole or an entry's own
    // bytes.
    void write_bytes(std::string_view bytes) {
        if (bytes.size() > kBlockSize - buffered_) return put_across(bytes);
        if (!bytes.empty()) std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
        buffered_ += bytes.size();
    }

    // Which file it replaces (OutputFile::identity).
    std::string identity() const { return file_.identity(); }

    // Puts the finished file in place. Throws Failure, leaving the target as
    // it was.
    void commit();

    // Puts finished files in place as one commit, in their order: all are
    // written out, flushed and closed before any is renamed, and a journal
    // naming them is put durably in `working_folder` before the first rename
    // and removed after the last. When a rename fails the targets already
    // replaced are put back as they were (or removed, if they did not exist);
    // where they cannot be (no hard links to keep them aside), the journal and
    // the temporaries stay and the next command finishes the commit. A kill or
    // a power cut at any moment leaves, after the next command, all the old
    // files or all the new ones. Throws Failure.
    friend void commit_together(std::span<LineOutput* const> outputs, WorkingFolder& working_folder);

private:
    // Large blocks: fewer system calls, and the disk sees long writes.
    static constexpr std::size_t kBlockSize = std::size_t{1024} * 1024;

    void write_line_across(std::string_view text);
    void put_across(std::string_view bytes);
    void write_block();
    void finish();

    OutputFile file_;
    std::unique_ptr<char[]> buffer_;  // one block, filled before it is written
    std::size_t buffered_ = 0;
    // Once a first block is full: the block being written meanwhile, and
    // its writer, which goes first, as it may still be writing.
    std::unique_ptr<char[]> spare_;
    std::unique_ptr<BlockWriter> writer_;
};

void commit_together(std::span<LineOutput* const> outputs, WorkingFolder& working_folder);

}  // namespace cuewright
