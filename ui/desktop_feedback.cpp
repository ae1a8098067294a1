#include "ui/desktop_feedback.h"

#include <QApplication>
#include <QMessageBox>
#include <QToolTip>

namespace cuewright {

namespace {

void show_message(QWidget* window, QMessageBox::Icon icon, const QString& title,
                  const QString& message) {
    QMessageBox box(icon, title, message, QMessageBox::Ok, window);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace

void DesktopFeedback::beep() {
    QApplication::beep();
}

void DesktopFeedback::explain(QWidget* control, const QString& why) {
    // Shown at the button, whether it was clicked or pressed from the keyboard.
    QToolTip::showText(control->mapToGlobal(control->rect().center()), why, control);
}

void DesktopFeedback::command_failed(QWidget* window, const QString& command,
                                     const QString& message) {
    show_message(window, QMessageBox::Warning, QStringLiteral("%1 failed").arg(command), message);
}

void DesktopFeedback::command_warned(QWidget* window, const QString& command,
                                     const QString& message) {
    show_message(window, QMessageBox::Information, QStringLiteral("%1 done, with a warning").arg(command),
                 message);
}

}  // namespace cuewright
