#include <QApplication>

#include "ui/desktop_feedback.h"
#include "ui/main_window.h"
#include "version.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuewright"));
    QApplication::setApplicationVersion(QString::fromLatin1(cuewright::kVersion));
    cuewright::DesktopFeedback feedback;
    cuewright::MainWindow window(feedback);
    window.show();
    return app.exec();
}
