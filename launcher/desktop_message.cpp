/*
 * Shows one modal message box, borrowing the running QApplication or creating one that lasts only
 * for this call.
 */
#include "launcher/desktop_message.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <optional>

namespace cuewright {

void show_desktop_message(DesktopMessageKind kind, const std::string& message) {
    // QApplication keeps references to argc and argv, so they are declared before app and outlive
    // it.
    int argc = 1;
    char name[] = "cuewright-open";
    char* argv[] = {name, nullptr};
    std::optional<QApplication> app;
    // Qt allows one application object per process.
    if (QApplication::instance() == nullptr) app.emplace(argc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(CUEWRIGHT_APP_ID)));
    // File names are bytes; Qt reads them as the system does.
    const QString text = QString::fromLocal8Bit(message.c_str());
    if (kind == DesktopMessageKind::Failure) {
        QMessageBox::warning(nullptr, QStringLiteral("Cuewright cannot open this"), text);
    } else {
        QMessageBox::information(nullptr, QStringLiteral("Cuewright"), text);
    }
}

}  // namespace cuewright
