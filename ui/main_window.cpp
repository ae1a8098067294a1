/*
 * Connects the window's controls to the subtitle commands and shows what came of them. A Go click
 * runs its command through one shared path, which looks up the working folder, refreshes the title
 * and tooltips, runs the command on the shared work state and turns exceptions into messages.
 * Format then refreshes the browser, while Synchro records its re-timing for the tooltip. Sync
 * points, whether found from a reference subtitle or from the film's speech, fill the four boxes
 * but run no command; Synchro reads the boxes only when it is clicked.
 */
#include "ui/main_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "commands/points.h"
#include "core/matching/map_description.h"
#include "core/messages/failure.h"
#include "core/time/retiming.h"
#include "core/time/sync_texts.h"
#include "encoding/table_encoding.h"
#include "ui/access_keys.h"
#include "ui/accessibility.h"
#include "ui/button_texts.h"
#include "ui/failure_text.h"
#include "ui/file_text.h"
#include "ui/return_key.h"
#include "ui/start_on_work.h"
#include "ui/window_format.h"
#include "ui/window_title.h"

namespace cuewright {

// Members are built in the order the header declares them, not in the order of this list. The
// browser takes state_ and controls_, and the player takes the browser, so moving a declaration
// can hand out a member that is not built yet. The lambdas reach the other members through `this`,
// at the time they are called.
MainWindow::MainWindow(Feedback& feedback, FolderSource folder)
    : feedback_(feedback),
      folder_(std::move(folder)),
      controls_(create_controls(*this)),
      browser_(state_, controls_, feedback),
      player_(*this, browser_, controls_, feedback, [this] { return folder_(); }),
      speech_points_(
          *this, feedback, [this] { return folder_(); }, [this] { return player_.film(); },
          [this](const QString& title, const PointsResult& points) { show_found_points(title, points); }),
      sync_menu_(*this, controls_,
                 [this](const FrameRateChange& change) { fill_sync_boxes(frame_rate_sync_texts(change)); }) {
    setObjectName(QStringLiteral("Subtitle"));
    setWindowTitle(kProgramTitle);

    sync_menu_.add({QStringLiteral("Sync points from a subtitle in time with the film\u2026"),
                    QKeySequence(QStringLiteral("Ctrl+R")),
                    [this](QLineEdit&) { sync_points_from_reference(); }});
    connect(controls_.format_go, &QPushButton::clicked, this, [this] { format_clicked(); });
    connect(controls_.build_go, &QPushButton::clicked, this, [this] { build_clicked(); });
    connect(controls_.synchro_go, &QPushButton::clicked, this, [this] { synchro_clicked(); });
    connect(controls_.reset_button, &QPushButton::clicked, this, [this] { reset(); });
    connect(controls_.start_button, &QPushButton::clicked, this, [this] { browser_.take_start(); });
    connect(controls_.end_button, &QPushButton::clicked, this, [this] { browser_.take_end(); });
    // Connected before start_on_work runs below, so a change it makes to the scroll bar's value is
    // already shown.
    connect(controls_.browser_scroll, &QScrollBar::valueChanged, this, [this] { browser_.show_browsed(); });

    // The film's entries of the sync boxes' menu; their shortcuts act anywhere.
    sync_menu_.add({QStringLiteral("Open the film in the player\u2026"),
                    QKeySequence(QStringLiteral("Ctrl+O")), [this](QLineEdit&) { player_.choose_film(); }});
    // Of the entries added here, this one alone uses the box it is handed; the others ignore it.
    sync_menu_.add({QStringLiteral("Real time from the player"), QKeySequence(),
                    [this](QLineEdit& box) { player_.take_real_time(box); }, true});
    sync_menu_.add({QStringLiteral("Sync points from the film's speech\u2026"),
                    QKeySequence(QStringLiteral("Ctrl+L")),
                    [this](QLineEdit&) { speech_points_.propose(); }});
    press_buttons_with_return(*this);
    make_accessible(controls_);
    add_access_keys(*this, controls_);
    show_go_captions();
    // An exception here must not stop the window from opening. If the folder lookup throws, the
    // plain program title set above stays, and the tooltips say "not found" until a later click
    // finds the folder and show_folder rewrites them.
    try {
        const std::filesystem::path working_folder = folder_();
        show_folder(working_folder);
        start_on_work(working_folder, state_, browser_);
    } catch (const std::exception&) {
        // A folder that cannot be found now is reported at the first click.
        describe_buttons(controls_, QStringLiteral("not found"));
    }
}

void MainWindow::show_go_captions() {
    show_caption(*controls_.format_go, command_named("format"), kGoCaption);
    show_caption(*controls_.build_go, command_named("build"), kGoCaption);
    show_caption(*controls_.synchro_go, command_named("synchro"), kGoCaption);
}

void MainWindow::show_folder(const std::filesystem::path& folder) {
    setWindowTitle(window_title(folder));
    describe_buttons(controls_, path_text(folder.string()));
    // describe_buttons has just rewritten Synchro's tooltip and description in full, so adding the
    // last re-timing here does not pile up over repeated calls.
    if (!last_map_.isEmpty()) {
        controls_.synchro_go->setToolTip(
            controls_.synchro_go->toolTip() +
            QStringLiteral("<p>Last re-timing: %1</p>").arg(last_map_.toHtmlEscaped()));
        controls_.synchro_go->setAccessibleDescription(controls_.synchro_go->accessibleDescription() +
                                                       QStringLiteral(" Last re-timing: ") + last_map_);
    }
}

std::optional<MainWindow::Completed> MainWindow::run_command(QPushButton* go, const Command& command,
                                                             std::vector<std::string> operands) {
    const QString title = QString::fromStdString(command.title);
    CommandCall call{{}, std::move(operands), {}};
    CommandOutcome outcome;
    // Whatever stops the command, the window says so and goes on.
    try {
        // Two nested blocks, because an exception thrown from a handler is not caught by the other
        // handlers of the same try. The inner one replaces a bare bad_alloc with an error made
        // from the command and its folder, and the outer one reports it.
        try {
            // Stored in the call first, so that the out-of-memory error can use the folder; it is
            // still empty if the lookup itself ran out of memory.
            call.folder = folder_();
            // Done before the command runs, so the title and tooltips follow a moved folder even
            // when the command then fails.
            show_folder(call.folder);
            outcome = command.run(state_, call);
        } catch (const std::bad_alloc&) {
            throw out_of_memory(command, call.folder);
        }
    } catch (const Failure& failure) {
        // Nothing was done for what the boxes hold now.
        show_caption(*go, command, kGoCaption);
        // The encoding is the one from before this run, even when Format is what failed:
        // format_clicked sets the new one only after this method returns.
        feedback_.command_failed(this, title, failure_text(failure, browser_.text_encoding()));
        // Comes after the message, since the desktop message box returns only once it is closed;
        // the focus then goes to the box to be mended.
        focus_named_box(failure.what());
        return std::nullopt;
    } catch (const std::exception& error) {
        show_caption(*go, command, kGoCaption);
        feedback_.command_failed(this, title, unexpected_error_text(title, error));
        return std::nullopt;
    }
    show_caption(*go, command, kDoneCaption);
    return Completed{std::move(outcome.notice), std::move(call.folder)};
}

// A message about one sync box starts with the box's name ("End Real is not
// a time: ..."): the focus goes there, for the user to mend it.
void MainWindow::focus_named_box(std::string_view message) {
    for (QLineEdit* box :
         {controls_.start_real, controls_.start_file, controls_.end_real, controls_.end_file}) {
        // An object name "End_Real" becomes "End Real", 8 characters, and is compared with the
        // message's first 9, including the space after it. That space keeps a longer word from
        // matching. A message that names no box leaves the focus where it is.
        const std::string name = box->objectName().replace('_', ' ').toStdString();
        if (message.substr(0, name.size() + 1) == name + " ") {
            box->setFocus();
            return;
        }
    }
}

void MainWindow::tell(const Command& command, const Message& notice) {
    if (!notice.empty())
        feedback_.command_warned(this, QString::fromStdString(command.title),
                                 message_text(notice, browser_.text_encoding()));
}

void MainWindow::format_clicked() {
    const Command& format = window_format();
    const auto done = run_command(controls_.format_go, format);
    // A failed run reads the tables back from the files, which may have
    // changed since the window last read them.
    browser_.set_text_encoding(detect_text_encoding(state_.Text_Table));
    if (!done) {
        browser_.follow_tables();
        return;
    }
    browser_.set_up();
    tell(format, done->notice);
}

void MainWindow::build_clicked() {
    const Command& build = command_named("build");
    // A failed run needs nothing more here, as run_command has already shown its message.
    if (const auto done = run_command(controls_.build_go, build)) tell(build, done->notice);
}

void MainWindow::synchro_clicked() {
    const Command& synchro = command_named("synchro");
    // The boxes as they stand: the re-timing checks them and names the box.
    const auto done =
        run_command(controls_.synchro_go, synchro,
                    {controls_.start_real->text().toStdString(), controls_.start_file->text().toStdString(),
                     controls_.end_real->text().toStdString(), controls_.end_file->text().toStdString()});
    // After a failure last_map_ keeps its value, so the tooltip still describes the last re-timing
    // that was completed.
    if (!done) return;
    // Read only after a successful run, from the scale and offset texts now in the work state, not
    // from the boxes.
    const RetimingMap map = retiming_map({state_.Scale_Text, state_.Offset_Text});
    last_map_ = QString::fromStdString(map_description(map.scale, map.offset));
    // run_command called this before the re-timing, when last_map_ still held the earlier map, so
    // the tooltip needs a second refresh. The folder is the one the command ran on, not a new
    // lookup.
    show_folder(done->folder);
    tell(synchro, done->notice);
}

// The folder is looked up before the dialog opens, because the dialog starts in its parent: for
// /films/work it opens in /films. A failed lookup therefore ends here, before the user has to
// choose anything.
void MainWindow::sync_points_from_reference() {
    const QString name = QStringLiteral("Sync points");
    std::filesystem::path folder;
    QString parent;
    try {
        folder = folder_();
        parent = path_text(folder.parent_path().string());
    } catch (const Failure& failure) {
        feedback_.command_failed(this, name, failure_text(failure));
        return;
    }
    const QString chosen =
        feedback_.choose_file(this, QStringLiteral("A subtitle file in time with the film"), parent);
    // Cancelling is no error: the boxes and the browser stay as they are and no message appears.
    if (chosen.isEmpty()) return;
    PointsResult result;
    try {
        // encodeName turns the chosen name back into the file system's bytes, the reverse of what
        // path_text does for display.
        result = points_command(folder, std::filesystem::path(QFile::encodeName(chosen).toStdString()));
    } catch (const Failure& failure) {
        feedback_.command_failed(this, name, failure_text(failure));
        return;
    } catch (const std::exception& error) {
        feedback_.command_failed(this, name, unexpected_error_text(name, error));
        return;
    }
    show_found_points(name, result);
}

// Also the callback of the speech search, so both sources end the same way. The boxes and the
// browser are filled before the message, so the new values are already in place when it appears. A
// warning does not hold the points back; it is added below the summary and changes the kind of
// message.
void MainWindow::show_found_points(const QString& title, const PointsResult& points) {
    fill_sync_boxes(points.texts);
    browser_.show_sync_points(static_cast<int>(points.first_subtitle),
                              static_cast<int>(points.last_subtitle));
    if (points.warning.empty()) {
        feedback_.command_done(this, title, file_text(points.summary));
    } else {
        feedback_.command_warned(this, title, file_text(points.summary + "\n\n" + points.warning));
    }
}

// Shared by the frame rate menu, the found sync points and the reset, and overwrites all four
// boxes. The file times go through file_text, which falls back to Windows-1252 when the bytes are
// not valid UTF-8; the real times are read as UTF-8 only.
void MainWindow::fill_sync_boxes(const SyncTexts& texts) {
    controls_.start_real->setText(QString::fromStdString(texts.real_start));
    controls_.start_file->setText(file_text(texts.file_start));
    controls_.end_real->setText(QString::fromStdString(texts.real_end));
    controls_.end_file->setText(file_text(texts.file_end));
}

// Back to a clean start between files. The tables and the browser stay; the
// two index labels are cleared with the boxes they stood for.
void MainWindow::reset() {
    // last_map_ is not touched, so Synchro's tooltip goes on naming its last re-timing after a
    // reset.
    reset_work_state(state_);
    browser_.clear_choices();
    show_go_captions();
    fill_sync_boxes(start_sync_texts());
}

}  // namespace cuewright
