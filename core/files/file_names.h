#pragma once

namespace cuewright {

// The five working files, fixed names in the working folder. The é of the
// last one is spelled in UTF-8 in the file system.
inline constexpr const char* kSubtitleSrt = "subtitle.srt";
inline constexpr const char* kSubtitleTxt = "subtitle.txt";
inline constexpr const char* kSubtitleDat = "subtitle.dat";
inline constexpr const char* kSousTitresSrt = "sous-titres.srt";
inline constexpr const char* kTitresDureeSrt = "titres-dur\xC3\xA9"
                                               "e.srt";

// Where Format keeps the subtitle.txt it replaced when that held other text
// (a translation, say), so no work is lost to a second Format.
inline constexpr const char* kKeptSubtitleTxt = "subtitle.txt~";

}  // namespace cuewright
