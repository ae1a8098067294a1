#include "launcher/desktop_message.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

namespace cuewright {

void show_desktop_message(const std::string& message) {
    int argc = 1;
    char name[] = "cuewright-open";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(CUEWRIGHT_APP_ID)));
    // File names are bytes; Qt reads them as the system does.
    QMessageBox::warning(nullptr, QStringLiteral("Cuewright cannot open this"),
                         QString::fromLocal8Bit(message.c_str()));
}

}  // namespace cuewright
