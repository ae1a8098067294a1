/*
 * Lets a commit of several renames be finished after it was cut short. The journal lists the
 * renames before the first is done; a later command that finds it works out from file identities
 * which ones happened, does the rest and removes it. Encoding and decoding must agree on the
 * layout: a header line, four NUL-ended fields for each rename, an end line. Bytes that break it
 * are refused whole.
 */
#include "core/files/commit_journal.h"

#include "core/files/folder_entries.h"
#include "core/files/input_file.h"
#include "core/files/output_file.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

// Fields end with a NUL, which no name or path holds; the last line tells a
// whole journal from a cut one.
constexpr std::string_view kHeader = "cuewright journal 1\n";
constexpr std::string_view kEnd = "end\n";

Failure unfinished(const std::filesystem::path& working_folder) {
    return Failure(
        {"The last Format in ", path_part(working_folder),
         " was interrupted and its subtitle.txt and subtitle.dat cannot be put together. Run Format "
         "again to make them anew."});
}

}  // namespace

std::string encode_journal(const std::vector<JournalMove>& moves) {
    std::string bytes(kHeader);
    // Folder, from, to, identity: decode_journal relies on this order. An empty folder with a, b
    // and 7 gives the seven bytes NUL a NUL b NUL 7 NUL.
    for (const auto& move : moves)
        for (const std::string* field : {&move.folder, &move.from, &move.to, &move.identity})
            bytes.append(*field).push_back('\0');
    return bytes.append(kEnd);
}

std::optional<std::vector<JournalMove>> decode_journal(std::string_view bytes) {
    if (!bytes.starts_with(kHeader) || !bytes.ends_with(kEnd)) return std::nullopt;
    // The length cannot fall below zero: the header does not end in a piece of the end line, so
    // passing both tests means both are there in full.
    bytes = bytes.substr(kHeader.size(), bytes.size() - kHeader.size() - kEnd.size());
    std::vector<std::string> fields;
    while (!bytes.empty()) {
        const auto end = bytes.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        fields.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    if (fields.empty() || fields.size() % 4 != 0) return std::nullopt;
    std::vector<JournalMove> moves;
    for (std::size_t i = 0; i < fields.size(); i += 4) {
        // An empty folder means the working folder, but an empty identity would match an entry
        // that is missing.
        if (fields[i + 1].empty() || fields[i + 2].empty() || fields[i + 3].empty()) return std::nullopt;
        moves.push_back({fields[i], fields[i + 1], fields[i + 2], fields[i + 3]});
    }
    return moves;
}

void write_journal(WorkingFolder& working_folder, const std::vector<JournalMove>& moves) {
    OutputFile journal(working_folder, kCommitJournal);
    journal.write(encode_journal(moves));
    journal.finish();
    journal.replace_target();
    try {
        journal.sync_folder();
    } catch (const Failure&) {
        // A journal that may not survive a power cut protects nothing: the
        // commit is not begun.
        remove_entry(working_folder, {}, kCommitJournal);
        throw;
    }
}

std::optional<Failure> finish_interrupted_commit(const WorkingFolder& working_folder) {
    if (entry_identity(working_folder, {}, kCommitJournal).empty()) return std::nullopt;
    std::string bytes;
    try {
        InputFile file(working_folder, kCommitJournal, {});
        char block[4096];
        while (const std::size_t got = file.read(block, sizeof block)) bytes.append(block, got);
    } catch (const Failure&) {
        return unfinished(working_folder.path());
    }
    const auto moves = decode_journal(bytes);
    if (!moves) return unfinished(working_folder.path());
    // A rename not yet done has its temporary still there, the same file; a
    // rename done has put that file in its target's place.
    for (const auto& move : *moves) {
        // With two moves and a stop after the first, the first is found at its target and skipped,
        // and the second is renamed now. A run that is itself cut short can be taken up again the
        // same way.
        if (entry_identity(working_folder, move.folder, move.from) == move.identity) {
            if (rename_entry(working_folder, move.folder, move.from, move.to) != 0)
                return unfinished(working_folder.path());
        } else if (entry_identity(working_folder, move.folder, move.to) != move.identity) {
            return unfinished(working_folder.path());
        }
    }
    // The renames must reach the disk before the journal goes, or a power cut could lose both.
    for (const auto& move : *moves) flush_folder(working_folder, move.folder);
    remove_entry(working_folder, {}, kCommitJournal);
    flush_folder(working_folder, {});
    return std::nullopt;
}

}  // namespace cuewright
