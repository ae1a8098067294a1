#include "core/files/line_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/files/block_writer.h"
#include "core/files/commit_journal.h"
#include "core/files/folder_entries.h"
#include "core/files/signals.h"
#include "core/messages/failure.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

// The folders of a commit's outputs, each flushed once, after the renames.
void flush_folders(const std::vector<OutputFile*>& files, const WorkingFolder& working_folder) {
    flush_folder(working_folder, {});
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& folder = files[i]->folder();
        const bool flushed = folder == working_folder.path() ||
                             std::any_of(files.begin(), files.begin() + std::ptrdiff_t(i),
                                         [&](const OutputFile* other) { return other->folder() == folder; });
        if (!flushed) files[i]->sync_folder();
    }
}

// The rename of files[done] failed, those before it done. They are put
// back where each was kept aside. Where one was not (no hard links), or
// cannot be put back, the commit is left to the next command to finish from
// the journal: the output that stays new and the error are returned.
std::optional<std::pair<std::size_t, int>> put_back(const std::vector<OutputFile*>& files,
                                                    const std::vector<OutputFile::Old>& old, std::size_t done,
                                                    const WorkingFolder& working_folder) {
    const auto leave = [&](std::size_t which, int error) {
        for (std::size_t i = done; i < files.size(); ++i) files[i]->leave_temporary();
        return std::pair(which, error);
    };
    for (std::size_t i = 0; i < done; ++i)
        if (old[i] == OutputFile::Old::NotKept) return leave(i, EPERM);
    for (std::size_t i = done; i-- > 0;)
        if (const int error = files[i]->undo_replace(old[i])) return leave(i, error);
    remove_entry(working_folder, {}, kCommitJournal);
    return std::nullopt;
}

Failure not_put_back(const Failure& failure, const OutputFile& file, int error) {
    Message message = failure.message();
    message += " " + file.shown_name() + " in ";
    message += path_part(file.folder());
    message += " is new and could not be put back as it was (" + std::generic_category().message(error) +
               "): run the command again.";
    return Failure(std::move(message));
}

}  // namespace

LineOutput::LineOutput(WorkingFolder& folder, std::string_view name, std::string_view like)
    : file_(folder, name, like), buffer_(new char[kBlockSize]) {}

LineOutput::~LineOutput() = default;

void LineOutput::write_line_across(std::string_view text) {
    write_bytes(text);
    write_bytes(kLineEnd);
}

// The bytes do not fit in what is left of the block: the block is written
// first.
void LineOutput::put_across(std::string_view bytes) {
    write_block();
    // A long line goes straight to the file rather than through a copy,
    // once the blocks before it are written.
    if (bytes.size() >= kBlockSize) {
        if (writer_) writer_->wait();
        return file_.write(bytes);
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    buffered_ = bytes.size();
}

// The full block. An output that fills a block goes on to fill a second, so
// a writer and a second block are taken then; where no thread can be had,
// this thread writes each block itself.
void LineOutput::write_block() {
    if (buffered_ == 0) return;
    if (!spare_) {
        spare_.reset(new char[kBlockSize]);
        try {
            writer_ = std::make_unique<BlockWriter>(file_);
        } catch (const std::system_error&) {
        }
    }
    if (writer_) {
        writer_->write({buffer_.get(), buffered_});
        std::swap(buffer_, spare_);
    } else {
        file_.write({buffer_.get(), buffered_});
    }
    buffered_ = 0;
}

void LineOutput::finish() {
    if (writer_) {
        writer_->wait();
        writer_.reset();
    }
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
    try {
        file_.sync_folder();
    } catch (const Failure&) {  // the work is done: see commit_together
    }
}

void commit_together(std::span<LineOutput* const> outputs, WorkingFolder& working_folder) {
    std::vector<OutputFile*> files;
    for (LineOutput* output : outputs) {
        output->finish();
        files.push_back(&output->file_);
    }
    // Signals are held across the renames only: keeping the old files aside
    // and writing the journal may meet a slow disk, and a signal then still
    // ends the command.
    std::vector<OutputFile::Old> old;
    for (std::size_t i = 0; i + 1 < files.size(); ++i) old.push_back(files[i]->keep_old_aside());
    std::vector<JournalMove> moves;
    for (OutputFile* output : files) {
        OutputFile& file = *output;
        const bool here = file.folder() == working_folder.path();
        // The temporaries' names are on the disk before the journal names
        // them; the journal's own flush does that for the working folder.
        // Either failing fails the command before anything is replaced.
        if (!here) file.sync_folder();
        std::string folder = here ? std::string() : utf8_of(file.folder());
        std::string identity = entry_identity(working_folder, folder, file.temporary());
        moves.push_back({std::move(folder), file.temporary(), file.target(), std::move(identity)});
    }
    // Named first: once it is in place, nothing may need memory before the
    // renames' outcome is settled.
    write_journal(working_folder, moves);
    std::size_t done = 0;
    try {
        SignalsHeld held;
        for (; done < files.size(); ++done) files[done]->replace_target();
    } catch (const Failure& failure) {
        if (const auto left = put_back(files, old, done, working_folder))
            throw not_put_back(failure, *files[left->first], left->second);
        throw;
    } catch (...) {  // out of memory
        put_back(files, old, done, working_folder);
        throw;
    }
    // The work is done: what is left to tidy cannot fail the command, and a
    // journal left (out of memory) names a finished commit, which the next
    // command removes. The old files kept aside go before the flush, so that
    // a power cut cannot bring them back. A flush that fails now is passed
    // over: the renames are done, each file was flushed whole before its
    // own, and nothing the command could still do would make them surer; a
    // power cut may at worst bring back the journal, from which the next
    // command finishes the commit.
    try {
        for (OutputFile* file : files) file->drop_old();
        remove_entry(working_folder, {}, kCommitJournal);
        flush_folders(files, working_folder);
    } catch (const std::bad_alloc&) {
    } catch (const Failure&) {
    }
}

}  // namespace cuewright
