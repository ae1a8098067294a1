#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace cuewright {

// Text from a working file as the window shows it. The files hold bytes in
// whatever encoding their author used and are never re-encoded; for display,
// bytes that are valid UTF-8 are read as UTF-8 and any others as
// Windows-1252, the two encodings subtitle files come in.
QString file_text(std::string_view bytes);

// The same for the texts of a file whose encoding is known (an iconv name, as
// detect_text_encoding tells it): a legacy 8-bit or multi-byte encoding
// decodes every text; UTF-8, ASCII or nothing known decode as above, and so
// do bytes that are not valid in the encoding.
QString file_text(std::string_view bytes, const std::string& encoding);

// A path's bytes (std::filesystem::path::string()) as the file system names
// it, for messages and tooltips.
QString path_text(std::string_view bytes);

}  // namespace cuewright
