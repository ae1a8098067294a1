#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace cuewright {

// The media player mpv, a separate program reached through its JSON IPC
// socket: either started by us, paused on a film with a socket in a private
// folder, and ended with us; or one the user runs with
// --input-ipc-server=PATH, which we only ever talk to. Every request waits
// for its answer for less than a second, so a slow or dead player never
// holds up the window.
class Player {
public:
    // What a request brought back: the answer's data, or why there is none,
    // in words for the user.
    struct Reply {
        std::optional<QJsonValue> data;
        QString why;
    };

    // Starts mpv paused on `film`. The player may still be starting when this
    // returns; a request made before it listens says so. Empty with `why`
    // set when mpv cannot be started.
    static std::unique_ptr<Player> start(const QString& film, QString& why);

    // A player already running, listening at `socket`.
    static std::unique_ptr<Player> attach(const QString& socket);

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player();

    // Whether the player can no longer be reached: the one we started has
    // ended, or a request found the socket gone.
    bool gone() const { return gone_; }

    // Whether the player we started has not yet opened its socket: a
    // connection is tried, which fails at once while there is none.
    bool starting();

    // The playback position in seconds.
    Reply position();

    // Pauses the player at `seconds`, exactly rather than at a key frame.
    Reply seek(double seconds);

    // The film the player plays, as it names it.
    Reply film();

    // Replaces what the player plays by `film`, paused.
    Reply load(const QString& film);

private:
    explicit Player(QString socket);

    Reply request(const QJsonArray& command);
    bool connect_socket(QString& why);
    QString unreachable(const QString& reason) const;

    QString socket_path_;
    QLocalSocket socket_;
    // Only for a player we started: its private folder and its process.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QProcess> process_;
    int last_request_ = 0;
    bool gone_ = false;
};

}  // namespace cuewright
