#include "ui/main_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/file_error.h"
#include "core/matching/map_description.h"
#include "core/messages/failure.h"
#include "core/time/retiming.h"
#include "ui/button_texts.h"
#include "ui/failure_text.h"
#include "ui/file_text.h"
#include "ui/return_key.h"
#include "ui/window_title.h"

namespace cuewright {

MainWindow::MainWindow(Feedback& feedback, FolderSource folder)
    : feedback_(feedback),
      folder_(std::move(folder)),
      controls_(create_controls(*this)),
      browser_(state_, controls_, feedback),
      player_(*this, browser_, controls_, feedback, [this] { return folder_(); }),
      speech_points_(
          *this, controls_, feedback, [this] { return folder_(); }, [this] { return player_.film(); }),
      sync_menu_(*this, controls_,
                 [this](const FrameRateChange& change) { fill_sync_boxes(frame_rate_sync_texts(change)); }) {
    setObjectName(QStringLiteral("Subtitle"));
    setWindowTitle(kProgramTitle);

    connect(controls_.format_go, &QPushButton::clicked, this, [this] { format_clicked(); });
    connect(controls_.build_go, &QPushButton::clicked, this, [this] { build_clicked(); });
    connect(controls_.synchro_go, &QPushButton::clicked, this, [this] { synchro_clicked(); });
    connect(controls_.reset_button, &QPushButton::clicked, this, [this] { reset(); });
    connect(controls_.start_button, &QPushButton::clicked, this, [this] { browser_.take_start(); });
    connect(controls_.end_button, &QPushButton::clicked, this, [this] { browser_.take_end(); });
    connect(controls_.browser_scroll, &QScrollBar::valueChanged, this, [this] { browser_.show_browsed(); });

    // The film's entries of the sync boxes' menu; their shortcuts act anywhere.
    sync_menu_.add({QStringLiteral("Open the film in the player\u2026"),
                    QKeySequence(QStringLiteral("Ctrl+O")), [this](QLineEdit&) { player_.choose_film(); }});
    sync_menu_.add({QStringLiteral("Real time from the player"), QKeySequence(),
                    [this](QLineEdit& box) { player_.take_real_time(box); }, true});
    sync_menu_.add({QStringLiteral("Sync points from the film's speech\u2026"),
                    QKeySequence(QStringLiteral("Ctrl+L")),
                    [this](QLineEdit&) { speech_points_.propose(); }});
    press_buttons_with_return(*this);
    show_caption(*controls_.format_go, QStringLiteral("Format"), kGoCaption);
    show_caption(*controls_.build_go, QStringLiteral("Build"), kGoCaption);
    show_caption(*controls_.synchro_go, QStringLiteral("Synchro"), kGoCaption);
    try {
        show_folder(folder_());
    } catch (const std::exception&) {
        // A folder that cannot be found now is reported at the first click.
        describe_buttons(controls_, QStringLiteral("not found"));
    }
}

void MainWindow::show_folder(const std::filesystem::path& folder) {
    setWindowTitle(window_title(folder));
    describe_buttons(controls_, path_text(folder.string()));
    if (!last_map_.isEmpty())
        controls_.synchro_go->setToolTip(
            controls_.synchro_go->toolTip() +
            QStringLiteral("<p>Last re-timing: %1</p>").arg(last_map_.toHtmlEscaped()));
}

std::filesystem::path MainWindow::current_folder() {
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    if (error) throw working_folder_error(error);
    return folder;
}

bool MainWindow::run_command(QPushButton* go, const QString& name,
                             const std::function<void(const std::filesystem::path&)>& command) {
    // Whatever stops the command, the window says so and goes on.
    try {
        const auto folder = folder_();
        show_folder(folder);
        command(folder);
    } catch (const Failure& failure) {
        feedback_.command_failed(this, name, failure_text(failure));
        return false;
    } catch (const std::exception& error) {
        feedback_.command_failed(this, name, unexpected_error_text(name, error));
        return false;
    }
    show_caption(*go, name, kDoneCaption);
    return true;
}

void MainWindow::format_clicked() {
    FormatResult result;
    if (!run_command(controls_.format_go, QStringLiteral("Format"),
                     [&](const auto& folder) { result = format_command(state_, folder); }))
        return;
    browser_.set_up();
    if (!result.warning.empty())
        feedback_.command_warned(this, QStringLiteral("Format"), file_text(result.warning));
}

void MainWindow::build_clicked() {
    BuildResult result;
    if (run_command(controls_.build_go, QStringLiteral("Build"),
                    [&](const auto& folder) { result = build_command(folder); }) &&
        !result.warning.empty()) {
        feedback_.command_warned(this, QStringLiteral("Build"), file_text(result.warning));
    }
}

void MainWindow::synchro_clicked() {
    // The boxes as they stand: the re-timing checks them and names the box.
    const SyncTexts texts{controls_.start_real->text().toStdString(),
                          controls_.start_file->text().toStdString(),
                          controls_.end_real->text().toStdString(), controls_.end_file->text().toStdString()};
    SynchroResult result;
    std::filesystem::path folder;
    if (!run_command(controls_.synchro_go, QStringLiteral("Synchro"), [&](const auto& working) {
            result = synchro_command(state_, working, texts);
            folder = working;
        }))
        return;
    const RetimingMap map = retiming_map({state_.Scale_Text, state_.Offset_Text});
    last_map_ = QString::fromStdString(map_description(map.scale, map.offset));
    show_folder(folder);
    if (!result.warning.empty())
        feedback_.command_warned(this, QStringLiteral("Synchro"), file_text(result.warning));
}

void MainWindow::fill_sync_boxes(const SyncTexts& texts) {
    controls_.start_real->setText(QString::fromStdString(texts.real_start));
    controls_.start_file->setText(QString::fromStdString(texts.file_start));
    controls_.end_real->setText(QString::fromStdString(texts.real_end));
    controls_.end_file->setText(QString::fromStdString(texts.file_end));
}

// Back to a clean start between files. The tables, the browser and the two
// index labels stay: the guards go on reading the earlier choices.
void MainWindow::reset() {
    reset_work_state(state_);
    show_caption(*controls_.format_go, QStringLiteral("Format"), kGoCaption);
    show_caption(*controls_.build_go, QStringLiteral("Build"), kGoCaption);
    show_caption(*controls_.synchro_go, QStringLiteral("Synchro"), kGoCaption);
    fill_sync_boxes(start_sync_texts());
}

}  // namespace cuewright
