/*
 * Turns a film's speech into proposed sync points and hands them to the window. propose takes the
 * film from the player or, failing that, from the user, then runs film_points_command with
 * read_with_progress as its reader. The reading happens on the calling thread, with events
 * processed between steps. Results reach show_ only after everything has succeeded.
 */
#include "ui/speech_points.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>
#include <cmath>

#include "commands/film_points.h"
#include "core/messages/failure.h"
#include "core/text/paths.h"
#include "speech/film_speech.h"
#include "ui/failure_text.h"
#include "ui/file_text.h"

namespace cuewright {

namespace {

const QString kTitle = QStringLiteral("Sync points from the film's speech");

// Reads the film behind a progress dialog; no value when the user cancels.
std::optional<SpeechFrames> read_with_progress(QWidget& window, const std::filesystem::path& film) {
    constexpr int kSteps = 1000;
    QProgressDialog dialog(QStringLiteral("Reading the speech of %1…")
                               .arg(path_text(utf8_of(film.filename()))),
                           QStringLiteral("Cancel"), 0, kSteps, &window);
    dialog.setObjectName(QStringLiteral("SpeechProgress"));
    dialog.setWindowTitle(kTitle);
    // Blocks input to the parent window while processEvents runs, so another command cannot be
    // started there in the middle of the reading.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setValue(0);
    auto speech = read_film_speech(film, [&](double read, double length) {
        // The bar stops at 999 of 1000, because a QProgressDialog resets and hides itself on
        // reaching its maximum. With 30 of 120 seconds read, 0.25 * 999 rounds to 250. An unknown
        // length leaves the bar still, but Cancel goes on working.
        if (length > 0.0) dialog.setValue(int(std::lround(std::min(read / length, 1.0) * (kSteps - 1))));
        // The one place the window yields while it works: the dialog must
        // move and its Cancel be pressed.
        QApplication::processEvents();
        return !dialog.wasCanceled();
    });
    // Checked again after the reader returns, so frames from a cancelled reading are not used.
    if (dialog.wasCanceled()) return std::nullopt;
    return speech;
}

}  // namespace

SpeechPoints::SpeechPoints(QWidget& window, Feedback& feedback, FolderSource folder, FilmSource player_film,
                           PointsShower show)
    : window_(window),
      feedback_(feedback),
      folder_(std::move(folder)),
      player_film_(std::move(player_film)),
      show_(std::move(show)) {}

void SpeechPoints::propose() {
    std::optional<PointsResult> points;
    try {
        // The folder is asked for first, so trouble with it is reported before the user has to
        // choose a film.
        const auto folder = folder_();
        QString film = player_film_();
        if (film.isEmpty())
            film = feedback_.choose_file(&window_, kTitle, path_text(folder.parent_path().string()));
        if (film.isEmpty()) return;
        points = film_points_command(folder, path_from_utf8(film.toStdString()),
                                     [this](const std::filesystem::path& path) {
                                         return read_with_progress(window_, path);
                                     });
    } catch (const Failure& failure) {
        feedback_.command_failed(&window_, kTitle, failure_text(failure));
        return;
    } catch (const std::exception& error) {
        feedback_.command_failed(&window_, kTitle, unexpected_error_text(kTitle, error));
        return;
    }
    // Outside the try block, so an exception from show_ is not reported as a failure to find
    // points.
    if (points) show_(kTitle, *points);  // none when cancelled
}

}  // namespace cuewright
