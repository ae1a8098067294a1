/*
 * Connects the window's shortcuts, browsing controls and file drops to a single optional Player.
 * Opening a film reuses the current player or starts another, while the other actions work only
 * with one that exists. Each request's failure is either passed to tell, which shows it and
 * discards a player that is gone, or kept silent where a message would disturb. An empty player_
 * is therefore the normal state before the first film and after a loss.
 */
#include "ui/player_actions.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/file_text.h"

namespace cuewright {

namespace {

const QString kPlayer = QStringLiteral("Player");

const QString kNoPlayer = QStringLiteral(
    "No player is open. Open the film with Ctrl+O or drop it on the window; to use an mpv already "
    "running, start it with --input-ipc-server=PATH and Cuewright with --player-socket PATH.");

// The first local file of a drag, if it carries one.
QString dropped_file(const QMimeData* data) {
    // A drag can come without any data, which counts as carrying no file.
    if (data == nullptr) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

}  // namespace

// Rounds to whole milliseconds before splitting, so a carry reaches every field: 59.9996 becomes
// 60000 ms and 00:01:00,000. 3661.5 gives 3661500 ms and 01:01:01,500. Negative positions become
// zero, and larger ones stop at kLargest so the hours keep two digits.
QString player_timecode(double seconds) {
    // The widest time a timecode holds, 99:59:59,999.
    constexpr long long kLargest = 100LL * 3600 * 1000 - 1;
    const long long ms = std::clamp(std::llround(std::max(seconds, 0.0) * 1000), 0LL, kLargest);
    const auto field = [](long long value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    return field(ms / 3600000, 2) + ':' + field(ms / 60000 % 60, 2) + ':' + field(ms / 1000 % 60, 2) + ',' +
           field(ms % 1000, 3);
}

PlayerActions::PlayerActions(QWidget& window, const Browser& browser, const WindowControls& controls,
                             Feedback& feedback, FolderSource folder)
    : window_(window),
      browser_(browser),
      controls_(controls),
      feedback_(feedback),
      folder_(std::move(folder)) {
    const auto shortcut = [this](const char* keys, auto action) {
        connect(new QShortcut(QKeySequence(QString::fromLatin1(keys)), &window_), &QShortcut::activated, this,
                action);
    };
    shortcut("Ctrl+1", [this] { take_real_time(*controls_.start_real); });
    shortcut("Ctrl+2", [this] { take_real_time(*controls_.end_real); });
    // Qt runs slots in the order they were connected, so whatever was connected to these signals
    // earlier has already run when follow_browser asks for the browsed subtitle.
    connect(controls_.browser_scroll, &QScrollBar::valueChanged, this, [this] { follow_browser(); });
    connect(controls_.start_button, &QPushButton::clicked, this, [this] { follow_browser(); });
    connect(controls_.end_button, &QPushButton::clicked, this, [this] { follow_browser(); });
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
}

PlayerActions::~PlayerActions() = default;

// Nothing is contacted yet: a wrong socket shows up only at the first request. Any earlier player
// is destroyed here, which also ends it if we started it.
void PlayerActions::attach(const QString& socket) {
    player_ = Player::attach(socket);
}

void PlayerActions::choose_film() {
    QString parent;
    try {
        parent = path_text(folder_().parent_path().string());
    } catch (const std::exception&) {
        // Without a working folder the dialog opens where it would anyway.
    }
    const QString film =
        feedback_.choose_file(&window_, QStringLiteral("Open the film in the player"), parent);
    if (!film.isEmpty()) open_film(film);
}

// Tries load only on a player that is not still starting. A refusal from a living player is shown
// and keeps that player; a lost one falls through to a new mpv without a message. A player still
// starting is replaced too, and is ended only after Player::start returns, when the assignment
// destroys it.
void PlayerActions::open_film(const QString& film) {
    if (player_ && !player_->starting()) {
        const Player::Reply loaded = player_->load(film);
        if (loaded.data) return;
        if (!player_->gone()) {
            tell(loaded.why);
            return;
        }
    }
    QString why;
    player_ = Player::start(film, why);
    if (!player_) tell(why);
}

// The box is written only when a position came back, so a failure leaves its text as it was.
void PlayerActions::take_real_time(QLineEdit& box) {
    if (!player_) {
        tell(kNoPlayer);
        return;
    }
    const Player::Reply position = player_->position();
    if (!position.data) {
        tell(position.why);
        return;
    }
    box.setText(player_timecode(position.data->toDouble()));
}

QString PlayerActions::film() {
    if (!player_ || player_->starting()) return {};
    const Player::Reply path = player_->film();
    if (!path.data) {
        // The lost player is dropped quietly, because the caller takes an empty answer as "no
        // film" and goes on.
        if (player_->gone()) player_.reset();
        return {};
    }
    const QString film = path.data->toString();
    // A relative name depends on the folder the player was started in, and a web address is no
    // file; both give an empty string.
    return QFileInfo(film).isAbsolute() && QFileInfo::exists(film) ? film : QString();
}

void PlayerActions::follow_browser() {
    if (!player_ || player_->starting()) return;
    const auto start = browser_.browsed_start();
    if (!start) return;
    // A seek the player turns down (a film still loading) is not worth a
    // message at every step of the scroll bar; a player that is gone is.
    const Player::Reply sought = player_->seek(*start);
    // tell also drops the lost player, so the next scroll step returns at the top and the message
    // appears once.
    if (!sought.data && player_->gone()) tell(sought.why);
}

void PlayerActions::tell(const QString& why) {
    // `why` must not belong to player_, which is destroyed before the text is used; the callers
    // pass their own Reply's text or a constant.
    if (player_ && player_->gone()) player_.reset();
    feedback_.command_failed(&window_, kPlayer, why);
}

bool PlayerActions::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own events are handled; returning true keeps a handled one from reaching
    // the window itself.
    if (watched != &window_) return false;
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!dropped_file(drag->mimeData()).isEmpty()) drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString film = dropped_file(drop->mimeData());
        if (film.isEmpty()) return false;
        drop->acceptProposedAction();
        open_film(film);
        return true;
    }
    return false;
}

}  // namespace cuewright
