#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/working_folder.h"
#include "core/messages/failure.h"

namespace cuewright {

// The journal of a commit of several outputs, in the working folder while
// the commit's renames run: written and flushed before the first, removed
// after the last. A command killed (or a power cut) between them leaves it,
// and the next command finishes the commit from it.
inline constexpr const char* kCommitJournal = ".cuewright-journal";

// One rename of a commit: the temporary `from` put over `to`, in `folder`
// (UTF-8; empty for the working folder itself). `identity` is the file's
// (entry_identity), so that whether the rename happened can be told later.
struct JournalMove {
    std::string folder;
    std::string from;
    std::string to;
    std::string identity;

    bool operator==(const JournalMove&) const = default;
};

std::string encode_journal(const std::vector<JournalMove>& moves);
// nullopt for bytes that are not a whole journal.
std::optional<std::vector<JournalMove>> decode_journal(std::string_view bytes);

// Puts the journal in place, durably, in `working_folder`. Throws Failure.
void write_journal(WorkingFolder& working_folder, const std::vector<JournalMove>& moves);

// Run under the folder lock before anything else: finishes the commit a
// journal left in the folder names, then removes the journal. When the
// commit can no longer be finished (its files are gone or changed), the
// journal stays and the failure that the pair's readers give is returned.
std::optional<Failure> finish_interrupted_commit(const WorkingFolder& working_folder);

}  // namespace cuewright
