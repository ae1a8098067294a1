#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "commands/found_points.h"
#include "ui/feedback.h"

class QWidget;

namespace cuewright {

// The two sync points proposed from the film's speech (Ctrl+L, and the sync
// boxes' menu). The film is
// the one open in the player, or one the user chooses; a progress dialog
// with Cancel shows while it is read. The four boxes and the two index
// labels are filled and the summary shown; Synchro is not run. A refusal or
// Cancel changes nothing.
class SpeechPoints {
public:
    using FolderSource = std::function<std::filesystem::path()>;
    using FilmSource = std::function<QString()>;  // the player's film, or empty
    // Shows sync points found, as the window shows any: boxes, labels, summary.
    using PointsShower = std::function<void(const QString& title, const PointsResult& points)>;

    SpeechPoints(QWidget& window, Feedback& feedback, FolderSource folder, FilmSource player_film,
                 PointsShower show);

    void propose();

private:
    QWidget& window_;
    Feedback& feedback_;
    FolderSource folder_;
    FilmSource player_film_;
    PointsShower show_;
};

}  // namespace cuewright
