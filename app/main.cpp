#include <QApplication>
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
    cuewright::DesktopFeedback feedback;
    cuewright::MainWindow window(feedback);
    window.show();
    return app.exec();
}
