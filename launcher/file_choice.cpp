#include "launcher/file_choice.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace cuewright {

std::optional<std::filesystem::path> ask_for_subtitle_file() {
    QFileDialog dialog(nullptr, QStringLiteral("Open subtitles \u2014 Cuewright"), QDir::homePath(),
                       QStringLiteral("SubRip subtitles (*.srt *.SRT);;All files (*)"));
    dialog.setObjectName(kSubtitleFileDialogName);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The file system's own bytes for the name, as the rest of the program uses.
    return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
}

}  // namespace cuewright
