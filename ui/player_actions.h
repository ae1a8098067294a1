#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "ui/browser.h"
#include "ui/feedback.h"
#include "ui/player.h"
#include "ui/window_controls.h"

class QLineEdit;
class QWidget;

namespace cuewright {

// The window's side of the player: a film chosen (Ctrl+O, in the sync boxes'
// menu) or dropped on the window opens in mpv, Ctrl+1 and Ctrl+2 write its position into Start Real
// and End Real, and browsing, Start and End seek it to the browsed subtitle's
// start time. Without a player a message says what is missing; nothing else
// changes.
class PlayerActions : public QObject {
public:
    using FolderSource = std::function<std::filesystem::path()>;

    PlayerActions(QWidget& window, const Browser& browser, const WindowControls& controls, Feedback& feedback,
                  FolderSource folder);
    ~PlayerActions() override;

    // Reaches the mpv listening at `socket` instead of starting one.
    void attach(const QString& socket);

    // Asks for a film in the working folder's parent and opens it.
    void choose_film();

    // Opens `film` in the player we reach, or in a new mpv.
    void open_film(const QString& film);

    // Writes the player's position, hh:mm:ss,mmm, into `box`.
    void take_real_time(QLineEdit& box);

    // The film the player plays, when it is one on this computer; empty
    // otherwise, and without a message.
    QString film();

    // Seeks the player, paused, to the browsed subtitle's start time.
    void follow_browser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows why the player cannot be used, dropping a player that is gone.
    void tell(const QString& why);

    QWidget& window_;
    const Browser& browser_;
    const WindowControls& controls_;
    Feedback& feedback_;
    FolderSource folder_;
    std::unique_ptr<Player> player_;
};

// A playback position as hh:mm:ss,mmm, rounded to the millisecond.
QString player_timecode(double seconds);

}  // namespace cuewright
