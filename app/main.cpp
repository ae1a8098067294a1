// cuewright: the window. Given a file or a folder it opens on the working
// folder for it, as cuewright-open does; given nothing, on the current folder.

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <cstdio>

#include "core/files/signals.h"
#include "launcher/enter_working_folder.h"
#include "launcher/file_choice.h"
#include "launcher/launch_arguments.h"
#include "launcher/no_display_exit.h"
#include "ui/desktop_feedback.h"
#include "ui/main_window.h"
#include "version.h"

namespace {

using namespace cuewright;

constexpr const char* kUsage = "usage: cuewright [--player-socket PATH] [--ask] [FILE | FOLDER]\n";

void print_help() {
    std::fputs(kUsage, stdout);
    std::fputs("\n"
               "Opens the Cuewright window, which splits subtitle.srt into subtitle.txt\n"
               "and subtitle.dat (Format), joins them into sous-titres.srt (Build) and\n"
               "re-times that into titres-dur\u00e9e.srt (Synchro), all in one working folder:\n",
               stdout);
    std::fputs(kWorkingFolderHelp, stdout);
    std::fputs("\n"
               "  --player-socket PATH  take real times from the mpv listening at PATH\n"
               "                        (its --input-ipc-server); also CUEWRIGHT_PLAYER_SOCKET\n"
               "\n"
               "The same commands run without a window through cuewright-cli.\n"
               "Exit status: 1 when the window could not be opened (the reason is on\n"
               "standard error), 2 when the command line is wrong.\n",
               stdout);
}

}  // namespace

int main(int argc, char** argv) {
    auto arguments = parse_launch_arguments(argc, argv, true);
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "cuewright: %s\n%s", arguments.error.c_str(), kUsage);
        return 2;
    }
    if (arguments.help) {
        print_help();
        return 0;
    }
    if (arguments.version) {
        std::printf("cuewright %s\n%s", kVersion, kCopyrightNotice);
        return 0;
    }

    // A signal that ends the window mid-command removes the command's
    // temporary files, as it does for the command line.
    remove_temporaries_on_signals();
    std::optional<QApplication> app;
    {
        const NoDisplayExit no_display("cuewright: no display to open the window on; run it from a desktop "
                                       "session, or use cuewright-cli");
        app.emplace(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("Cuewright"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // The task bar matches the window to the desktop entry and shows the icon
    // at whichever of its renderings fits.
    QApplication::setDesktopFileName(QStringLiteral(CUEWRIGHT_APP_ID));
    QIcon icon;
    for (QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        icon.addFile(it.next());
    QApplication::setWindowIcon(icon);

    if (arguments.ask && !arguments.target) {
        arguments.target = ask_for_subtitle_file();
        if (!arguments.target) return 0;
    }
    if (arguments.target && !enter_working_folder(arguments.target)) return 1;

    DesktopFeedback feedback;
    MainWindow window(feedback);
    // An mpv the user runs with --input-ipc-server=PATH, reached instead of
    // one the window starts.
    QString socket = QString::fromLocal8Bit(arguments.player_socket.c_str());
    if (socket.isEmpty()) socket = qEnvironmentVariable("CUEWRIGHT_PLAYER_SOCKET");
    if (!socket.isEmpty()) window.attach_player(socket);
    window.show();
    return QApplication::exec();
}
