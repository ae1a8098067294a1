// Properties of the three commands on a few thousand generated subtitle
// files, from fixed seeds: Format, Build and Synchro never crash; each gives
// the same outputs when run twice; Synchro through the identity sync points
// leaves canonical time lines below 04:33:04,000 as they were; after Format
// the text and timing files hold as many lines; no temporary file is left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/files/temporary_files.h"
#include "core/messages/failure.h"
#include "core/subtitles/line_reader.h"
#include "core/text/paths.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::InMemoryFolder;
using testing::read_file;
using testing::temporaries_in;
using testing::write_file;

constexpr int kFiles = 3000;
const SyncTexts kIdentity{"00:00:00,000", "00:00:00,000", "01:00:00,000", "01:00:00,000"};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Well formed: numbered subtitles with canonical times below 04:33:04
    // and word texts, so Synchro keeps Build's layout line for line.
    std::string well_formed() {
        std::string srt;
        const int count = pick(0, 12);
        for (int i = 1; i <= count; ++i) {
            srt += std::to_string(pick(1, 30)) + "\r\n" + canonical_time() + "\r\n";
            for (int line = pick(1, 3); line > 0; --line) srt += words() + "\r\n";
            srt += "\r\n";
        }
        return srt;
    }

    // Anything a hand-edited file may hold, in any order and with any line
    // ends.
    std::string any() {
        std::string srt = pick(0, 9) == 0 ? "\xEF\xBB\xBF" : "";
        const std::string ends[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
        for (int line = pick(0, 40); line > 0; --line) {
            switch (pick(0, 11)) {
                case 0:
                case 1: srt += std::to_string(pick(-2, 40)); break;
                case 2:
                case 3: srt += canonical_time(); break;
                case 4: srt += odd_time(); break;
                case 5:
                case 6: srt += words(); break;
                case 7: srt += std::string(std::size_t(pick(0, 3)), ' '); break;
                case 8: srt += ";" + words(); break;
                case 9: srt += std::to_string(pick(0, 3000)) + (pick(0, 1) ? ".5" : "e2"); break;
                case 10: srt += "  " + words() + "  "; break;
                default:
                    for (int n = pick(1, 12); n > 0; --n) srt += char(pick(0, 255));
            }
            srt += ends[pick(0, 4)];
        }
        if (pick(0, 3) == 0 && !srt.empty()) srt.pop_back();
        return srt;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string canonical_time() {
        const int start = pick(0, 16383999);
        return testing::time_line(start, std::min(start + pick(0, 9000), 16383999));
    }
    std::string odd_time() {
        switch (pick(0, 5)) {
            case 0: return canonical_time() + " X1:40 X2:600";
            case 1: return "0:1 --> 2";
            case 2: return "99:59:59,999 --> 99:59:59,999";
            case 3: {
                std::string time = canonical_time();
                time[8] = '.';
                return time;
            }
            case 4: return "  " + canonical_time();
            default: return "1e30:00:00,000 --> 00:00:01,000";
        }
    }
    std::string words() {
        static const char* const kWords[] = {"One", "two,",   "caf\xE9", "\xC3\xA9t\xC3\xA9",
                                             "-",   "a",      "Hello!",  "x:y",
                                             "-->", "[music]"};
        std::string text = kWords[pick(0, 9)];
        for (int n = pick(0, 4); n > 0; --n) text += std::string(" ") + kWords[pick(0, 9)];
        return text;
    }

    std::mt19937 random_;
};

struct Outputs {
    std::string txt, dat, built, synchronised;
    BuildResult build;
};

// Format, Build and Synchro on fresh work states, Format as the window runs
// it (filling the tables) or as the command line does (keeping nothing). Only
// a Failure may end a command; anything else fails the test.
enum class FormatFor { Window, CommandLine };
Outputs run_all(const std::filesystem::path& folder, const std::string& srt,
                FormatFor format_for = FormatFor::Window) {
    write_file(folder / kSubtitleSrt, srt);
    Outputs out;
    WorkState format_state;
    try {
        if (format_for == FormatFor::Window)
            format_command(format_state, folder);
        else
            format_command(folder);
    } catch (const Failure&) {
        // No subtitle found: nothing was written, nothing to build on.
        out.txt = out.dat = "(failed)";
        return out;
    }
    out.txt = read_file(folder / kSubtitleTxt);
    out.dat = read_file(folder / kSubtitleDat);
    out.build = build_command(folder);
    out.built = read_file(folder / kSousTitresSrt);
    try {
        WorkState synchro_state;
        synchro_command(synchro_state, folder, kIdentity);
        out.synchronised = read_file(folder / path_from_utf8(kTitresDureeSrt));
    } catch (const Failure&) {
        out.synchronised = "(failed)";
    }
    return out;
}

std::size_t line_count(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
    return count;
}

bool same(const Outputs& a, const Outputs& b) {
    return a.txt == b.txt && a.dat == b.dat && a.built == b.built && a.synchronised == b.synchronised;
}

// The second run formats as the command line does, which must write the same.
TEST(Properties, AnyInputRunsThroughAllThreeCommandsTheSameWayTwiceAndLeavesNoTemporary) {
    InMemoryFolder folder;
    Generator generate(1);
    for (int file = 0; file < kFiles; ++file) {
        const std::string srt = generate.any();
        Outputs first, second;
        ASSERT_NO_THROW(first = run_all(folder.path(), srt)) << ::testing::PrintToString(srt);
        ASSERT_NO_THROW(second = run_all(folder.path(), srt, FormatFor::CommandLine))
            << ::testing::PrintToString(srt);
        ASSERT_TRUE(same(first, second)) << ::testing::PrintToString(srt);
        ASSERT_EQ(line_count(first.txt), line_count(first.dat)) << ::testing::PrintToString(srt);
        ASSERT_EQ(temporaries_in(folder.path()), "") << ::testing::PrintToString(srt);
    }
}

TEST(Properties, TheIdentitySyncPointsLeaveCanonicalTimesBelowTheFloatLimitAsTheyWere) {
    InMemoryFolder folder;
    Generator generate(2);
    for (int file = 0; file < kFiles; ++file) {
        const std::string srt = generate.well_formed();
        const Outputs out = run_all(folder.path(), srt);
        ASSERT_EQ(out.synchronised, out.built) << ::testing::PrintToString(srt);
    }
}

// Build pairs the significant lines of the two files, so they must hold as
// many of those, whatever Format met, and also when Format runs on a work
// state left by the runs before, as the window's second click does.
TEST(Properties, AfterFormatBuildFindsAsManyTextsAsTimes) {
    InMemoryFolder folder;
    Generator generate(3);
    WorkState carried;
    for (int file = 0; file < kFiles; ++file) {
        const std::string srt = generate.any();
        write_file(folder / kSubtitleSrt, srt);
        for (const bool carry_on : {false, true}) {
            WorkState fresh;
            // A Format that finds no subtitle fails and leaves the earlier
            // pair, which must hold as many lines too.
            try {
                format_command(carry_on ? carried : fresh, folder.path());
            } catch (const Failure&) {
                if (!std::filesystem::exists(folder / kSubtitleTxt)) continue;
            }
            const BuildResult built = build_command(folder.path());
            ASSERT_EQ(built.text_lines, built.time_lines)
                << (carry_on ? "after earlier runs: " : "fresh: ") << ::testing::PrintToString(srt);
        }
    }
}

}  // namespace
}  // namespace cuewright
