#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include "ui/desktop_feedback.h"
#include "ui/main_window.h"
#include "version.h"

int main(int argc, char** argv) {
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
