#include "ui/main_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/failure.h"
#include "ui/file_text.h"

namespace cuewright {

MainWindow::MainWindow(Feedback& feedback, FolderSource folder)
    : feedback_(feedback),
      folder_(std::move(folder)),
      controls_(create_controls(*this)),
      browser_(state_, controls_, feedback) {
    setObjectName(QStringLiteral("Subtitle"));
    setWindowTitle(QStringLiteral("Cuewright"));

    connect(controls_.formatage, &QPushButton::clicked, this, [this] { format_clicked(); });
    connect(controls_.construire, &QPushButton::clicked, this, [this] { build_clicked(); });
    connect(controls_.duree, &QPushButton::clicked, this, [this] { synchro_clicked(); });
    connect(controls_.reinitialise, &QPushButton::clicked, this, [this] { reset(); });
    connect(controls_.command1, &QPushButton::clicked, this, [this] { browser_.take_start(); });
    connect(controls_.command2, &QPushButton::clicked, this, [this] { browser_.take_end(); });
    connect(controls_.scroll, &QScrollBar::valueChanged, this, [this] { browser_.show_browsed(); });
}

std::filesystem::path MainWindow::current_folder() {
    return std::filesystem::current_path();
}

bool MainWindow::run_command(QPushButton* go, const QString& name,
                             const std::function<void(const std::filesystem::path&)>& command) {
    try {
        command(folder_());
    } catch (const Failure& failure) {
        // The message may quote a line of a file, in the file's own encoding.
        feedback_.command_failed(this, name, file_text(failure.what()));
        return false;
    }
    go->setText(QString::fromLatin1(kDoneCaption));
    return true;
}

void MainWindow::format_clicked() {
    FormatResult result;
    if (!run_command(controls_.formatage, QStringLiteral("Format"),
                     [&](const auto& folder) { result = format_command(state_, folder); }))
        return;
    browser_.set_up();
    if (!result.warning.empty())
        feedback_.command_warned(this, QStringLiteral("Format"), file_text(result.warning));
}

void MainWindow::build_clicked() {
    BuildResult result;
    if (run_command(controls_.construire, QStringLiteral("Build"),
                    [&](const auto& folder) { result = build_command(state_, folder); }) &&
        !result.warning.empty()) {
        feedback_.command_warned(this, QStringLiteral("Build"), file_text(result.warning));
    }
}

void MainWindow::synchro_clicked() {
    // The boxes as they stand: the re-timing checks them and names the box.
    const SyncTexts texts{controls_.start_real->text().toStdString(),
                          controls_.start_file->text().toStdString(),
                          controls_.end_real->text().toStdString(),
                          controls_.end_file->text().toStdString()};
    SynchroResult result;
    if (run_command(controls_.duree, QStringLiteral("Synchro"),
                    [&](const auto& folder) { result = synchro_command(state_, folder, texts); }) &&
        !result.warning.empty()) {
        feedback_.command_warned(this, QStringLiteral("Synchro"), file_text(result.warning));
    }
}

// Back to a clean start between files. The tables, the browser and the two
// index labels stay: the guards go on reading the earlier choices.
void MainWindow::reset() {
    reset_work_state(state_);
    controls_.formatage->setText(QString::fromLatin1(kGoCaption));
    controls_.construire->setText(QString::fromLatin1(kGoCaption));
    controls_.duree->setText(QString::fromLatin1(kGoCaption));
    const SyncTexts start = start_sync_texts();
    controls_.start_real->setText(QString::fromStdString(start.real_start));
    controls_.start_file->setText(QString::fromStdString(start.file_start));
    controls_.end_real->setText(QString::fromStdString(start.real_end));
    controls_.end_file->setText(QString::fromStdString(start.file_end));
}

}  // namespace cuewright
