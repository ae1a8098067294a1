#include "commands/format.h"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/files/line_output.h"
#include "core/files/replaced_file.h"
#include "core/messages/failure.h"
#include "core/subtitles/subtitle_reader.h"
#include "core/text/short_copy.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;
constexpr int kTexts = 2;
constexpr int kTimes = 3;

constexpr const char* kWhatASubtitleIs =
    "A subtitle is a number on a line of its own, then a time line such as "
    "\"00:00:01,000 --> 00:00:04,000\", then one or more lines of text.";

std::string left_out_text(const FormatResult& result) {
    return count_of(result.left_out, "subtitle without text was", "subtitles without text were") +
           " left out, the first being subtitle " + std::to_string(result.first_left_out) + " of " +
           kSubtitleSrt;
}

std::string broken_text(const FormatResult& result) {
    const bool one = result.broken_entries == 1;
    return count_of(result.broken_entries, "entry without a time line was",
                    "entries without a time line were") +
           " left out, " + (one ? "beginning" : "the first beginning") + " at line " +
           std::to_string(result.first_broken_line) + " of " + kSubtitleSrt;
}

// What the user must know about a run that completed; empty when all is well.
Message notice(const FormatResult& result, const std::filesystem::path& folder) {
    Message message;
    if (result.left_out > 0) {
        message = {left_out_text(result) + " in ", path_part(folder),
                   std::string(". Give each of them a line of text in ") + kSubtitleSrt +
                       " and run Format again to keep them."};
    }
    if (result.broken_entries > 0) {
        // The folder is named once.
        if (message.empty()) {
            message = {broken_text(result) + " in ", path_part(folder), "."};
        } else {
            message += " ";
            message += broken_text(result) + ".";
        }
        message += std::string(result.broken_entries == 1 ? " Give it" : " Give each of them") +
                   " a time line such as \"00:00:01,000 --> 00:00:04,000\" after its number and run Format "
                   "again to keep " +
                   (result.broken_entries == 1 ? "it." : "them.");
    }
    if (result.kept_copy) {
        if (!message.empty()) message += " ";
        message += std::string("The ") + kSubtitleTxt + " in ";
        message += path_part(folder);
        message +=
            std::string(" held other text than Format wrote (a translation, perhaps); it was kept as ") +
            kKeptSubtitleTxt + " in the same folder. Rename it back to " + kSubtitleTxt +
            " to go on with it.";
    }
    return message;
}

// A run that found no subtitle to write fails: empty outputs would only
// replace the earlier work in the folder.
Failure no_subtitle(const FormatResult& result, const std::filesystem::path& folder, bool saw_nul) {
    Message message{std::string(result.left_out == 0 ? "No subtitle was found in "
                                                     : "No subtitle with text was found in ") +
                        kSubtitleSrt + " in ",
                    path_part(folder),
                    result.left_out == 0 ? std::string(".") : ": " + left_out_text(result) + "."};
    message += std::string(" ") + kWhatASubtitleIs;
    if (saw_nul)
        message += " The file holds NUL bytes: it looks like UTF-16 or UTF-32 text without a byte order "
                   "mark. Save it as UTF-8 and run Format again.";
    return Failure(std::move(message));
}

// The texts gathered before they are written, so that the subtitle.txt
// being replaced is compared a run at a time, not line by line.
class StagedTexts {
public:
    StagedTexts(LineOutput& output, ReplacedFile& old) : output_(output), old_(old) {}

    void add(std::string_view text) {
        const std::size_t size = text.size() + kLineEnd.size();
        if (used_ + size > kStageSize) {
            flush();
            if (size > kStageSize) {
                put(text);
                put(kLineEnd);
                return;
            }
        }
        char* const at = stage_.get() + used_;
        copy_short(at, text.data(), text.size());
        std::memcpy(at + text.size(), kLineEnd.data(), kLineEnd.size());
        used_ += size;
    }

    // Writes what was gathered; before the output is closed.
    void flush() {
        put({stage_.get(), used_});
        used_ = 0;
    }

private:
    static constexpr std::size_t kStageSize = std::size_t{64} * 1024;

    void put(std::string_view bytes) {
        output_.write_bytes(bytes);
        old_.compare(bytes);
    }

    LineOutput& output_;
    ReplacedFile& old_;
    std::unique_ptr<char[]> stage_ = std::make_unique_for_overwrite<char[]>(kStageSize);
    std::size_t used_ = 0;
};

// Writes the two files and, when `tables` is given, fills them with the same
// subtitles.
FormatResult split(const std::filesystem::path& folder, WorkState* tables, EntryReading reading) {
    Channels channels(folder);
    channels.open_read(kInput, kSubtitleSrt);
    channels.open_write(kTexts, kSubtitleTxt);
    channels.open_write(kTimes, kSubtitleDat);

    // Compared as it is replaced, so a translation is kept rather than lost.
    ReplacedFile old_texts(channels.folder(), kSubtitleTxt);

    FormatResult result;
    LineInput& input = channels.input(kInput);
    SubtitleReader subtitles(input, reading);
    LineOutput& times = channels.output(kTimes);
    StagedTexts texts(channels.output(kTexts), old_texts);
    const auto put = [&](const Subtitle& subtitle) {
        texts.add(subtitle.text);
        if (tables) {
            tables->Time_Table.add(subtitle.time_line);
            tables->Text_Table.add(subtitle.text);
        }
    };
    for (;;) {
        const auto run = subtitles.usual_run();
        for (const Subtitle& subtitle : run) {
            // Copied with the line end that follows it where it lies.
            times.write_bytes({subtitle.time_line.data(), kTimeLineWidth + kLineEnd.size()});
            put(subtitle);
        }
        result.subtitles += run.size();
        if (!run.empty()) continue;
        const auto subtitle = subtitles.next();
        if (!subtitle) break;
        times.write_line(subtitle->time_line);
        put(*subtitle);
        ++result.subtitles;
    }
    texts.flush();
    result.left_out = subtitles.left_out();
    result.first_left_out = subtitles.first_left_out();
    result.broken_entries = subtitles.broken();
    result.first_broken_line = subtitles.first_broken_line();
    if (result.subtitles == 0) throw no_subtitle(result, folder, input.saw_nul());
    std::optional<KeptCopy> copy;
    if (old_texts.differs()) copy = KeptCopy{kKeptSubtitleTxt, old_texts.bytes(), kSubtitleTxt};
    result.kept_copy = copy.has_value();
    result.warning = notice(result, folder);
    channels.close_together(kTimes, kTexts, copy);
    channels.close(kInput);
    return result;
}

}  // namespace

FormatResult format_command(WorkState& state, const std::filesystem::path& folder, EntryReading reading) {
    // The run fills tables of its own, which replace the work state's only
    // when the command completes: a failed run leaves the tables matching
    // the files. Empty tables lend the memory they kept, which the new ones
    // then fill instead of new pages.
    WorkState tables;
    if (state.Time_Table.empty() && state.Text_Table.empty()) {
        std::swap(tables.Time_Table, state.Time_Table);
        std::swap(tables.Text_Table, state.Text_Table);
    }
    FormatResult result = split(folder, &tables, reading);
    tables.Time_Table.release_spare();
    tables.Text_Table.release_spare();
    state.Time_Table = std::move(tables.Time_Table);
    state.Text_Table = std::move(tables.Text_Table);
    return result;
}

FormatResult format_command(const std::filesystem::path& folder, EntryReading reading) {
    return split(folder, nullptr, reading);
}

}  // namespace cuewright
