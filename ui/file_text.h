#pragma once

#include <QString>
#include <string_view>

namespace cuewright {

// Text from a working file as the window shows it. The files hold bytes in
// whatever encoding their author used and are never re-encoded; for display,
// bytes that are valid UTF-8 are read as UTF-8 and any others as
// Windows-1252, the two encodings subtitle files come in.
QString file_text(std::string_view bytes);

// A path's bytes (std::filesystem::path::string()) as the file system names
// it, for messages and tooltips.
QString path_text(std::string_view bytes);

}  // namespace cuewright
