#include <QApplication>

#include "ui/desktop_feedback.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    cuewright::DesktopFeedback feedback;
    cuewright::MainWindow window(feedback);
    window.show();
    return app.exec();
}
