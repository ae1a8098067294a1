#pragma once

#include <string>

namespace cuewright {

// The four sync texts of the re-timing, as the boxes Start Real, Start File,
// End Real and End File hold them: for each of the two sync points, the real
// time and the time written in the file.
struct SyncTexts {
    std::string real_start;
    std::string file_start;
    std::string real_end;
    std::string file_end;
};

// What the boxes hold at start and after a reset: two sync points that map
// every time onto itself.
inline constexpr const char* kStartSyncTime = "00:00:00,000";
inline constexpr const char* kEndSyncTime = "01:00:00,000";

inline SyncTexts start_sync_texts() {
    return {kStartSyncTime, kStartSyncTime, kEndSyncTime, kEndSyncTime};
}

}  // namespace cuewright
