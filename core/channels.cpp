#include "core/channels.h"

#include <cassert>
#include <cerrno>
#include <cstdio>

#include "core/file_error.h"
#include "core/file_names.h"
#include "core/line_input.h"
#include "core/line_output.h"

namespace cuewright {

namespace {

// What the user can do when an input is missing.
std::string_view missing_input_advice(std::string_view name) {
    if (name == kSubtitleSrt) return "Put the subtitles to work on in that folder under this name.";
    if (name == kSubtitleTxt || name == kSubtitleDat) return "Run Format first.";
    if (name == kSousTitresSrt) return "Run Build first.";
    return {};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

struct Channels::Slot {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::unique_ptr<LineInput> input;
    std::unique_ptr<LineOutput> output;
};

Channels::Channels(std::filesystem::path folder) : folder_(std::move(folder)) {}

Channels::~Channels() = default;

Channels::Slot& Channels::slot(int channel) {
    assert(channel >= 1 && channel <= 3);
    auto& slot = slots_[channel - 1];
    if (!slot) slot = std::make_unique<Slot>();
    return *slot;
}

void Channels::open_read(int channel, std::string_view name) {
    close(channel);
    const std::string file_name(name);
    const auto path = folder_ / file_name;
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    std::error_code ignored;
    if (file && std::filesystem::is_directory(path, ignored)) {
        file.reset();
        errno = EISDIR;
    }
    if (!file) throw input_error(name, folder_, errno, missing_input_advice(name));
    std::FILE* raw = file.get();
    Slot& open = slot(channel);
    open.input = std::make_unique<LineInput>(
        [raw, file_name, folder = folder_](char* buffer, std::size_t capacity) {
            std::size_t got = std::fread(buffer, 1, capacity, raw);
            if (got == 0 && std::ferror(raw))
                throw file_error("Cannot read", file_name, folder, errno, "Check the disk and try again.");
            return got;
        });
    open.file = std::move(file);
}

void Channels::open_write(int channel, std::string_view name) {
    close(channel);
    slot(channel).output = std::make_unique<LineOutput>(folder_, std::string(name));
}

bool Channels::at_end(int channel) {
    return slot(channel).input->at_end();
}

std::string Channels::read_line(int channel) {
    return slot(channel).input->read_line();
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

void Channels::close(int channel) {
    Slot& open = slot(channel);
    open.input.reset();
    open.file.reset();
    if (open.output) {
        auto output = std::move(open.output);
        output->commit();
    }
}

}  // namespace cuewright
