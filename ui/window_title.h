#pragma once

#include <QString>
#include <filesystem>

namespace cuewright {

// The window's title: the working folder's name, then the program's
// ("Episode 3 — Cuewright"), so windows on different folders can be told
// apart in the task bar. The root folder is named by its path.
QString window_title(const std::filesystem::path& folder);

// The title while the working folder cannot be found.
inline const QString kProgramTitle = QStringLiteral("Cuewright");

}  // namespace cuewright
