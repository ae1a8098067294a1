#include "ui/return_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace cuewright {

namespace {

// Hands a push button Space for every Return or Enter it gets, so the press,
// the release and the refusal of a repeated key are those of Space.
class ReturnAsSpace : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool is_return = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!is_return || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QApplication::sendEvent(watched, &space);
        return true;
    }
};

}  // namespace

void press_buttons_with_return(QWidget& window) {
    auto* filter = new ReturnAsSpace(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) button->installEventFilter(filter);
}

}  // namespace cuewright
