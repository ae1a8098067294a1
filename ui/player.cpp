/*
 * Runs or reaches mpv and exchanges JSON messages, one per line, with it over a local socket,
 * blocking the caller for at most kWaitMs to connect and as long again for the answer. start and
 * attach only prepare a Player; the connection is made by the first request or by starting(), then
 * kept for later ones. Position, seek, film and load all go through request, which calls
 * connect_socket first and returns either data or a sentence for the user. Once gone_ is set
 * nothing clears it, so the owner has to replace the object.
 */
#include "ui/player.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>

#include <csignal>
#endif

namespace cuewright {

namespace {

// How long one connection or one answer may take: under a second together.
constexpr int kWaitMs = 400;

}  // namespace

Player::Player(QString socket) : socket_path_(std::move(socket)) {}

// The folder is made first because the socket's path lies in it, and the Player takes it over so
// that it lasts as long as the socket is needed. process_ is handed over only once mpv has
// started; when the start fails, the half-built Player is destroyed on return and its folder with
// it.
std::unique_ptr<Player> Player::start(const QString& film, QString& why) {
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        why = QStringLiteral("Cuewright cannot make a private folder for the player's socket (%1). "
                             "Check that the temporary folder can be written to.")
                  .arg(folder->errorString());
        return {};
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Player> player(new Player(folder->filePath(QStringLiteral("mpv-socket"))));
    player->folder_ = std::move(folder);
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("mpv"));
    // Paused from the first frame; kept open at the film's end and with its
    // window when nothing plays, so the socket stays until the user closes it.
    process->setArguments(
        {QStringLiteral("--pause"), QStringLiteral("--idle=yes"), QStringLiteral("--force-window=yes"),
         QStringLiteral("--keep-open=yes"), QStringLiteral("--no-terminal"),
         QStringLiteral("--input-ipc-server=") + player->socket_path_, QStringLiteral("--"), film});
    // Output goes to the null device, so none collects unread in QProcess's buffers.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // Ended with us even when we are killed and cannot end it ourselves.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process->start();
    if (!process->waitForStarted(kWaitMs)) {
        why = QStringLiteral("The player mpv could not be started (%1). Install mpv (the Debian package "
                             "\"mpv\"), then open the film again with Ctrl+O.")
                  .arg(process->errorString());
        return {};
    }
    player->process_ = std::move(process);
    return player;
}

std::unique_ptr<Player> Player::attach(const QString& socket) {
    return std::unique_ptr<Player>(new Player(socket));
}

// kill follows only when mpv still runs 400 ms after terminate, so closing waits 800 ms at most.
// This body runs before the members are destroyed, so the process is dealt with before folder_
// removes the socket's folder.
Player::~Player() {
    // A player the user started is theirs: only ours is ended.
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->terminate();
    if (!process_->waitForFinished(kWaitMs)) {
        process_->kill();
        process_->waitForFinished(kWaitMs);
    }
}

// An attached player has no process_ and gives false without a connection being tried. For ours, a
// successful try leaves the connection open for the next request, and a failed one may set gone_,
// so gone_ must be read after connect_socket.
bool Player::starting() {
    QString why;
    return process_ && !connect_socket(why) && !gone_;
}

QString Player::unreachable(const QString& reason) const {
    // Both values go in with one arg call, so a "%2" inside the socket's path is not taken for a
    // place to fill.
    return QStringLiteral("Cuewright cannot reach the player at the socket %1 (%2). Start mpv with "
                          "--input-ipc-server=%1 and Cuewright with --player-socket %1, or open the film "
                          "with Ctrl+O.")
        .arg(socket_path_, reason);
}

bool Player::connect_socket(QString& why) {
    if (socket_.state() == QLocalSocket::ConnectedState) return true;
    // Drops whatever an earlier failed or closed connection left, since connectToServer needs an
    // unconnected socket.
    socket_.abort();
    socket_.connectToServer(socket_path_);
    if (socket_.waitForConnected(kWaitMs)) return true;
    // An attached player has no process to ask, so its first failed connection counts as gone. For
    // ours, waitForFinished(0) lets QProcess notice an exit the event loop has not delivered yet;
    // while mpv still runs, gone_ stays false and the caller may try again.
    if (!process_) {
        gone_ = true;
        why = unreachable(socket_.errorString());
    } else if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(0)) {
        why = QStringLiteral("The player is still starting: try again in a moment.");
    } else {
        gone_ = true;
        why = QStringLiteral("The player was closed. Open the film again with Ctrl+O.");
    }
    return false;
}

Player::Reply Player::request(const QJsonArray& command) {
    Reply reply;
    if (!connect_socket(reply.why)) return reply;
    const int id = ++last_request_;
    const QJsonObject message{{QStringLiteral("command"), command}, {QStringLiteral("request_id"), id}};
    socket_.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    // One deadline covers the whole loop: an event arriving after 150 ms leaves 250 ms for the
    // answer, so a stream of events cannot prolong the wait.
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        // Events and the answers of requests that timed out come in between.
        while (socket_.canReadLine()) {
            const QByteArray line = socket_.readLine();
            const QJsonObject answer = QJsonDocument::fromJson(line).object();
            // Ids start at 1 and toInt gives 0 for a missing one, so an event without an id never
            // matches.
            if (answer.value(QStringLiteral("request_id")).toInt() != id) continue;
            const QString error = answer.value(QStringLiteral("error")).toString();
            if (error == QStringLiteral("success")) {
                // An answer without "data" still fills the optional, with an undefined value, so
                // callers can test reply.data for success even after a command that returns
                // nothing.
                reply.data = answer.value(QStringLiteral("data"));
            } else if (error == QStringLiteral("property unavailable")) {
                reply.why = QStringLiteral("The player has no film open yet. Wait a moment if it is opening "
                                           "one, or open the film with Ctrl+O.");
            } else {
                reply.why = QStringLiteral("The player refused the request (%1).").arg(error);
            }
            return reply;
        }
        if (socket_.state() != QLocalSocket::ConnectedState) {
            gone_ = true;
            reply.why = process_ ? QStringLiteral("The player was closed. Open the film again with Ctrl+O.")
                                 : unreachable(QStringLiteral("the player closed the connection"));
            return reply;
        }
        if (!socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime())) && !socket_.canReadLine()) {
            // A wait that ended because the connection dropped goes round again instead, so lines
            // already received are read before the player is reported closed.
            if (socket_.state() == QLocalSocket::ConnectedState) {
                // A player that cannot answer in time is given up, so the
                // window never waits on it again.
                gone_ = true;
                reply.why = QStringLiteral("The player did not answer in time. Close it and open the film "
                                           "again with Ctrl+O.");
                return reply;
            }
        }
    }
}

Player::Reply Player::position() {
    return request({QStringLiteral("get_property"), QStringLiteral("time-pos")});
}

Player::Reply Player::seek(double seconds) {
    Reply paused = request({QStringLiteral("set_property"), QStringLiteral("pause"), true});
    // A refused pause ends here with its own reason, so the player is not moved while it may be
    // playing.
    if (!paused.data) return paused;
    return request({QStringLiteral("seek"), seconds, QStringLiteral("absolute+exact")});
}

Player::Reply Player::film() {
    return request({QStringLiteral("get_property"), QStringLiteral("path")});
}

Player::Reply Player::load(const QString& film) {
    Reply paused = request({QStringLiteral("set_property"), QStringLiteral("pause"), true});
    if (!paused.data) return paused;
    return request({QStringLiteral("loadfile"), film, QStringLiteral("replace")});
}

}  // namespace cuewright
