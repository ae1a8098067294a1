/*
 * Makes the names of temporary files and recognises them again. Both functions rely on the same
 * suffix and token length and on lower-case hex digits, so a change of the layout in one has to be
 * made in the other.
 */
#include "core/files/temporary_files.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "core/files/commit_journal.h"
#include "core/files/file_names.h"

namespace cuewright {

namespace {

constexpr std::string_view kSuffix = ".cuewright-tmp";
constexpr std::size_t kTokenSize = 12;
// Keeps the whole name within the 255 bytes a folder entry may have.
constexpr std::size_t kTargetPart = 200;

}  // namespace

std::string temporary_name(std::string_view target) {
    // One per thread: two commands may run side by side in one process.
    thread_local std::mt19937_64 random{std::random_device{}()};
    constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".";
    name.append(target.substr(0, kTargetPart)).append(".");
    std::uint64_t bits = random();
    // Each digit takes the low four bits and the shift brings up the next four, so 12 digits use
    // 48 of the 64 random bits.
    for (std::size_t i = 0; i < kTokenSize; ++i, bits >>= 4) name += kHex[bits & 15];
    return name.append(kSuffix);
}

bool is_temporary_name(std::string_view name) {
    constexpr const char* kWorkingFiles[] = {kSubtitleSrt,    kSubtitleTxt,   kSubtitleDat,    kSousTitresSrt,
                                             kTitresDureeSrt, kCommitJournal, kKeptSubtitleTxt};
    const std::size_t tail = 1 + kTokenSize + kSuffix.size();
    // The tail is 1 + 12 + 14 = 27 bytes, so the shortest name let through has 29: the leading
    // dot, one byte of target and the tail. This check comes first because the subtractions below
    // would wrap on a shorter name.
    if (name.size() < 2 + tail || name.front() != '.' || !name.ends_with(kSuffix)) return false;
    const std::string_view token = name.substr(name.size() - kSuffix.size() - kTokenSize, kTokenSize);
    const std::string_view target = name.substr(1, name.size() - tail - 1);
    return name[name.size() - tail] == '.' &&
           token.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
           std::find(std::begin(kWorkingFiles), std::end(kWorkingFiles), target) != std::end(kWorkingFiles);
}

}  // namespace cuewright
