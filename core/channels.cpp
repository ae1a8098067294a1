/*
 * Lets a command read and write the working files of one folder through numbered channels. Opening
 * a channel first closes what it held, and closing a written one commits its file, so reusing a
 * number can itself put a file in place or throw. Reads go from a bare descriptor through a
 * function into a LineInput; writes go to a LineOutput that waits for its commit. inputs_ keeps a
 * second pointer to each slot's input and has to change together with it.
 */
#include "core/channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <utility>

#include "core/descriptor.h"
#include "core/file_error.h"
#include "core/file_kind.h"
#include "core/file_names.h"
#include "core/line_input.h"
#include "core/line_output.h"
#include "core/temporary_files.h"

namespace cuewright {

namespace {

// What the user can do when an input is missing.
std::string_view missing_input_advice(std::string_view name) {
    if (name == kSubtitleSrt) return "Put the subtitles to work on in that folder under this name.";
    if (name == kSubtitleTxt || name == kSubtitleDat) return "Run Format first.";
    if (name == kSousTitresSrt) return "Run Build first.";
    return {};
}

// Opens an input that must be a regular file. A named pipe is opened without
// waiting for a writer (O_NONBLOCK) and a device not at all when its kind can
// be seen first, so refusing them changes nothing.
int open_input(const std::filesystem::path& path, std::string_view name,
               const std::filesystem::path& folder) {
    struct stat status {};
    // A failed stat is left to the open below, which meets the trouble itself and sets the errno
    // for the message. Folders pass too, to get the EISDIR wording further down.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        throw not_a_regular_file("Cannot open", name, folder, status.st_mode,
                                 "Give a plain file under that name.");
    errno = 0;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw input_error(name, folder, errno, missing_input_advice(name));
    // The name may point to something else by now, so the kind is checked again on the opened file
    // itself.
    if (::fstat(fd.get(), &status) != 0) throw input_error(name, folder, errno, {});
    // Opening a folder for reading succeeds, so the error number is supplied by hand.
    if (S_ISDIR(status.st_mode)) throw input_error(name, folder, EISDIR, missing_input_advice(name));
    if (!S_ISREG(status.st_mode))
        throw not_a_regular_file("Cannot open", name, folder, status.st_mode,
                                 "Give a plain file under that name.");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd.release();
}

}  // namespace

struct Channels::Slot {
    // Declared before the input so that it is destroyed after it: the input's reading function
    // holds just the bare descriptor number.
    std::unique_ptr<Descriptor> file;
    std::unique_ptr<LineInput> input;
    std::unique_ptr<LineOutput> output;
};

Channels::Channels(std::filesystem::path folder) : folder_(std::move(folder)), lock_(folder_) {
    if (lock_.fd() >= 0) remove_stale_temporaries(lock_.fd());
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
    // The reading function outlives this call, so it needs a copy of the name and not the caller's
    // view.
    const std::string file_name(name);
    auto file = std::make_unique<Descriptor>(open_input(folder_ / file_name, name, folder_));
    const int fd = file->get();
    Slot& open = slot(channel);
    open.input = std::make_unique<LineInput>([fd, file_name, folder = folder_](char* buffer,
                                                                               std::size_t capacity) {
        for (;;) {
            const ssize_t got = ::read(fd, buffer, capacity);
            if (got >= 0) return std::size_t(got);
            // A signal that interrupts the read is no failure: the loop reads again.
            if (errno != EINTR)
                throw file_error("Cannot read", file_name, folder, errno, "Check the disk and try again.");
        }
    });
    open.file = std::move(file);
    inputs_[static_cast<std::size_t>(channel - 1)] = open.input.get();
}

void Channels::open_text(int channel, std::string bytes) {
    close(channel);
    Slot& open = slot(channel);
    open.input = std::make_unique<LineInput>(text_source(std::move(bytes)));
    inputs_[static_cast<std::size_t>(channel - 1)] = open.input.get();
}

void Channels::open_write(int channel, std::string_view name) {
    close(channel);
    slot(channel).output = std::make_unique<LineOutput>(folder_, name);
}

std::size_t Channels::line_number(int channel) {
    return slot(channel).input->lines_read();
}

bool Channels::saw_nul(int channel) {
    return slot(channel).input->saw_nul();
}

void Channels::write_line(int channel, std::string_view text) {
    slot(channel).output->write_line(text);
}

// The two channels must differ: given the same one twice, the second move would find no output
// left. Both are empty before the commit starts, so if it throws they are already closed.
void Channels::close_together(int first, int second) {
    Slot& one = slot(first);
    Slot& other = slot(second);
    assert(one.output && other.output);
    auto first_output = std::move(one.output);
    auto second_output = std::move(other.output);
    commit_together(*first_output, *second_output);
}

void Channels::close(int channel) {
    Slot& open = slot(channel);
    inputs_[static_cast<std::size_t>(channel - 1)] = nullptr;
    open.input.reset();
    open.file.reset();
    if (open.output) {
        // Moved out first, so that a commit that throws leaves the channel closed and is not tried
        // again by the next close.
        auto output = std::move(open.output);
        output->commit();
    }
}

}  // namespace cuewright
