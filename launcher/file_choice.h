#pragma once

#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace cuewright {

// The subtitle file the user picks in a file dialog that starts in the home
// folder (the menu entry's start, with no file given); nothing when the
// dialog is cancelled. Needs a QApplication.
std::optional<std::filesystem::path> ask_for_subtitle_file();

// The dialog's object name, by which the tests find it.
inline const QString kSubtitleFileDialogName = QStringLiteral("subtitle_file_dialog");

}  // namespace cuewright
