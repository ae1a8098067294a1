#include "ui/access_keys.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "ui/window_controls.h"

namespace cuewright {

namespace {

// The caption above a Go button, its first letter its access key.
void caption_for(QWidget& window, const char* label_name, QPushButton* go) {
    auto* caption = window.findChild<QLabel*>(QString::fromLatin1(label_name));
    caption->setText(QLatin1Char('&') + caption->text());
    caption->setBuddy(go);
}

}  // namespace

void add_access_keys(QWidget& window, const WindowControls& controls) {
    caption_for(window, "Label1", controls.format_go);
    caption_for(window, "Label2", controls.build_go);
    caption_for(window, "Label3", controls.synchro_go);
    controls.reset_button->setText(QLatin1Char('&') + controls.reset_button->text());

    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    quit->setContext(Qt::WindowShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, &QWidget::close);

    // Styles draw the focus frame only once the keyboard has moved the focus.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace cuewright
