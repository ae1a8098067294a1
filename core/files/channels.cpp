/*
 * Gives a command its numbered channels on one locked folder and keeps it from writing over a file
 * it also uses. Construction settles the folder first: an interrupted commit is finished, then
 * stale temporaries go. Opening a file closes what the channel held, which may commit an output,
 * and has claim compare the new file with those opened before. Outputs reach their names through
 * close, one at a time, or through close_together as a group.
 */
#include "core/files/channels.h"

#include <cassert>
#include <utility>
#include <vector>

#include "core/files/commit_journal.h"
#include "core/files/file_error.h"
#include "core/files/file_names.h"
#include "core/files/input_file.h"
#include "core/files/line_input.h"
#include "core/files/line_output.h"
#include "core/files/temporary_files.h"

namespace cuewright {

namespace {

// What the user can do when an input is missing.
std::string_view missing_input_advice(std::string_view name) {
    if (name == kSubtitleSrt) return "Put the subtitles to work on in that folder under this name.";
    if (name == kSubtitleTxt || name == kSubtitleDat) return "Run Format first.";
    if (name == kSousTitresSrt) return "Run Build first.";
    return {};
}

}  // namespace

struct Channels::Slot {
    std::unique_ptr<LineInput> input;
    std::unique_ptr<LineOutput> output;
};

Channels::Channels(std::filesystem::path folder) : folder_(std::move(folder)) {
    settle();
}

void Channels::settle() {
    relocks_ = folder_.relocks();
    // This comes before the temporaries are removed, because renames still to be done need theirs.
    unfinished_ = finish_interrupted_commit(folder_);
    remove_stale_temporaries(folder_);
}

Channels::~Channels() = default;

Channels::Slot& Channels::slot(int channel) {
    assert(channel >= 1 && channel <= 3);
    auto& slot = slots_[static_cast<std::size_t>(channel - 1)];
    if (!slot) slot = std::make_unique<Slot>();
    return *slot;
}

void Channels::open_read(int channel, std::string_view name) {
    close(channel);
    // Other names stay readable, so Format can still read its subtitles and make the pair anew.
    if (unfinished_ && (name == kSubtitleTxt || name == kSubtitleDat)) throw *unfinished_;
    // The reading function owns the file: it is closed with the input.
    auto file = std::make_shared<InputFile>(folder_, name, missing_input_advice(name));
    // Claimed before the slot takes the file, so a refusal leaves the channel closed.
    claim(file->identity(), name, true);
    Slot& open = slot(channel);
    open.input = std::make_unique<LineInput>(
        [file](char* buffer, std::size_t capacity) { return file->read(buffer, capacity); });
}

void Channels::open_text(int channel, std::string bytes) {
    close(channel);
    Slot& open = slot(channel);
    open.input = std::make_unique<LineInput>(text_source(std::move(bytes)));
}

void Channels::open_write(int channel, std::string_view name) {
    close(channel);
    slot(channel).output = new_output(name);
}

std::unique_ptr<LineOutput> Channels::new_output(std::string_view name, std::string_view like) {
    auto output = std::make_unique<LineOutput>(folder_, name, like);
    // Another command may have worked in the folder while the locks were
    // let go to take its folder's too.
    if (folder_.relocks() != relocks_) settle();
    claim(output->identity(), name, false);
    return output;
}

void Channels::claim(const std::string& identity, std::string_view name, bool read) {
    // With no identity there is nothing to compare, so the file is neither checked nor noted.
    if (identity.empty()) return;
    for (const Opened& earlier : opened_) {
        // Reading one file twice is fine; a match with a write on either side is refused. With
        // subtitle.srt opened for reading, an output linked to it has the same identity and `read`
        // false, so it throws.
        if (earlier.identity != identity || (read && earlier.read)) continue;
        // The output is named: it is the one that would be written over.
        if (read) throw same_file_error(earlier.name, name, folder_.path(), true);
        throw same_file_error(name, earlier.name, folder_.path(), earlier.read);
    }
    // Entries stay when a channel closes, so a later output is checked against files already read
    // and closed.
    opened_.push_back({identity, std::string(name), read});
}

LineInput& Channels::input(int channel) {
    Slot& open = slot(channel);
    assert(open.input);
    return *open.input;
}

void Channels::write_line(int channel, std::string_view text) {
    slot(channel).output->write_line(text);
}

LineOutput& Channels::output(int channel) {
    Slot& open = slot(channel);
    assert(open.output);
    return *open.output;
}

void Channels::close_together(int first, int second, const std::optional<KeptCopy>& copy) {
    Slot& one = slot(first);
    Slot& other = slot(second);
    assert(one.output && other.output);
    // Taking the outputs out of their slots leaves both channels closed even if something below
    // throws.
    std::vector<std::unique_ptr<LineOutput>> owned;
    owned.push_back(std::move(one.output));
    owned.push_back(std::move(other.output));
    if (copy) {
        owned.push_back(new_output(copy->name, copy->of));
        owned.back()->write_bytes(copy->bytes);
    }
    std::vector<LineOutput*> outputs;
    outputs.reserve(owned.size());
    for (const auto& output : owned) outputs.push_back(output.get());
    commit_together(outputs, folder_);
}

void Channels::close(int channel) {
    Slot& open = slot(channel);
    open.input.reset();
    if (open.output) {
        auto output = std::move(open.output);
        output->commit();
    }
}

}  // namespace cuewright
