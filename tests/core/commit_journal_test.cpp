// The journal of a commit of several outputs: what it holds, read back
// exactly, and anything else refused, so that a journal the program did not
// write whole is never acted on.

#include "core/files/commit_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace cuewright {
namespace {

const std::vector<JournalMove> kMoves = {
    {"", ".subtitle.dat.0123456789ab.cuewright-tmp", "subtitle.dat", "2049:12"},
    {"/home/user/other films\nwith a new line", ".b.txt.0123456789ab.cuewright-tmp", "b.txt", "2049:13"},
};

TEST(CommitJournal, ReadsBackWhatItWrote) {
    EXPECT_EQ(decode_journal(encode_journal(kMoves)), kMoves);
}

TEST(CommitJournal, RefusesWhatIsNotAWholeJournal) {
    const std::string whole = encode_journal(kMoves);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut before its end", whole.substr(0, whole.size() - 1)},
        {"cut inside a move", whole.substr(0, 40) + "end\n"},
        {"without its header", whole.substr(5)},
        {"no moves", encode_journal({})},
        {"a move without a target", encode_journal({{"", "from", "", "1:2"}})},
        {"a move without an identity", encode_journal({{"", "from", "to", ""}})},
    };
    for (const auto& [name, bytes] : cases) EXPECT_EQ(decode_journal(bytes), std::nullopt) << name;
}

}  // namespace
}  // namespace cuewright
