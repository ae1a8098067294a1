#include <QApplication>
#include <QCommandLineParser>
#include <QDirIterator>
#include <QIcon>

#include "core/files/signals.h"
#include "ui/desktop_feedback.h"
#include "ui/main_window.h"
#include "version.h"

int main(int argc, char** argv) {
    // A signal that ends the window mid-command removes the command's
    // temporary files, as it does for the command line.
    cuewright::remove_temporaries_on_signals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuewright"));
    QApplication::setApplicationVersion(QString::fromLatin1(cuewright::kVersion));
    // The task bar matches the window to the desktop entry and shows the icon
    // at whichever of its renderings fits.
    QApplication::setDesktopFileName(QStringLiteral(CUEWRIGHT_APP_ID));
    QIcon icon;
    for (QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        icon.addFile(it.next());
    QApplication::setWindowIcon(icon);
    // The one option: an mpv the user runs with --input-ipc-server=PATH,
    // reached instead of one the window starts.
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Cuewright, the window."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption player_socket(
        QStringLiteral("player-socket"),
        QStringLiteral("Take real times from the mpv listening at PATH (its --input-ipc-server); "
                       "also CUEWRIGHT_PLAYER_SOCKET."),
        QStringLiteral("PATH"));
    options.addOption(player_socket);
    options.process(app);
    cuewright::DesktopFeedback feedback;
    cuewright::MainWindow window(feedback);
    QString socket = options.value(player_socket);
    if (socket.isEmpty()) socket = qEnvironmentVariable("CUEWRIGHT_PLAYER_SOCKET");
    if (!socket.isEmpty()) window.attach_player(socket);
    window.show();
    return app.exec();
}
