#include "ui/desktop_feedback.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QToolTip>

namespace cuewright {

namespace {

void show_message(QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& message) {
    QMessageBox box(icon, title, message, QMessageBox::Ok, window);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace

void DesktopFeedback::beep() {
    QApplication::beep();
}

void DesktopFeedback::explain(QWidget* control, const QString& why) {
    // Shown at the button, whether it was clicked or pressed from the keyboard,
    // on the side away from the window's middle: above Start and below End,
    // so that neither covers the other row, which the reason names. The tip
    // appears about a cursor's height (16 pixels) below the point given.
    constexpr int kCursorHeight = 16;
    const int tip_height = QFontMetrics(QToolTip::font()).height() + 6;
    const QWidget* window = control->window();
    const bool upper = control->mapTo(window, control->rect().center()).y() < window->height() / 2;
    const int y = upper ? -tip_height - kCursorHeight : control->height() - kCursorHeight + 2;
    QToolTip::showText(control->mapToGlobal(QPoint(control->width() / 2, y)), why, control);
}

void DesktopFeedback::command_failed(QWidget* window, const QString& command, const QString& message) {
    show_message(window, QMessageBox::Critical, QStringLiteral("%1 failed").arg(command), message);
}

void DesktopFeedback::command_warned(QWidget* window, const QString& command, const QString& message) {
    show_message(window, QMessageBox::Warning, QStringLiteral("%1 done, with a warning").arg(command),
                 message);
}

void DesktopFeedback::command_done(QWidget* window, const QString& command, const QString& message) {
    show_message(window, QMessageBox::Information, QStringLiteral("%1 done").arg(command), message);
}

QString DesktopFeedback::choose_file(QWidget* window, const QString& title, const QString& folder) {
    return QFileDialog::getOpenFileName(window, title, folder);
}

}  // namespace cuewright
