#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "ui/feedback.h"
#include "ui/window_controls.h"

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

    SpeechPoints(QWidget& window, const WindowControls& controls, Feedback& feedback, FolderSource folder,
                 FilmSource player_film);

    void propose();

private:
    QWidget& window_;
    const WindowControls& controls_;
    Feedback& feedback_;
    FolderSource folder_;
    FilmSource player_film_;
};

}  // namespace cuewright
