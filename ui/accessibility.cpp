#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "ui/browser_scroll_bar.h"
#include "ui/window_controls.h"

namespace cuewright {

namespace {

// The dynamic property that holds the scroll bar's value as a reader says it.
constexpr const char* kReaderValue = "cuewright_reader_value";

// The browser's scroll bar: a scroll bar whose value is read as the browsed
// subtitle's number and text, not as a bare number.
class BrowserScrollAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BrowserScrollAccessible(QScrollBar* scroll)
        : QAccessibleWidget(scroll, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            const QString line = scroll()->property(kReaderValue).toString();
            return line.isEmpty() ? QString::number(scroll()->value()) : line;
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return scroll()->value(); }
    void setCurrentValue(const QVariant& value) override { scroll()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return scroll()->maximum(); }
    QVariant minimumValue() const override { return scroll()->minimum(); }
    QVariant minimumStepSize() const override { return scroll()->singleStep(); }

private:
    QScrollBar* scroll() const { return static_cast<QScrollBar*>(widget()); }
};

// The window itself, a frame with a title rather than an anonymous client area.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    QAccessible::Role role() const override { return QAccessible::Window; }
};

// The window is found by the property its set-up leaves on it; the scroll
// bar by its class, which Qt asks for before its base's (whose interface Qt
// would otherwise give).
constexpr const char* kAccessibleKind = "cuewright_accessible";

QAccessibleInterface* interface_for(const QString& class_name, QObject* object) {
    if (auto* scroll = qobject_cast<BrowserScrollBar*>(object);
        scroll != nullptr && class_name == QLatin1String(BrowserScrollBar::staticMetaObject.className()))
        return new BrowserScrollAccessible(scroll);
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(kAccessibleKind).toString() == QLatin1String("window"))
        return new WindowAccessible(widget);
    return nullptr;
}

}  // namespace

void make_accessible(const WindowControls& controls) {
    static const bool installed = (QAccessible::installFactory(interface_for), true);
    (void)installed;

    controls.start_real->setAccessibleName(QStringLiteral("Start Real"));
    controls.start_file->setAccessibleName(QStringLiteral("Start File"));
    controls.end_real->setAccessibleName(QStringLiteral("End Real"));
    controls.end_file->setAccessibleName(QStringLiteral("End File"));
    controls.browser_scroll->setAccessibleName(QStringLiteral("Subtitle"));
    // A label's buddy is what it labels: each index belongs to its row.
    controls.start_index->setBuddy(controls.start_button);
    controls.end_index->setBuddy(controls.end_button);
    controls.format_go->window()->setProperty(kAccessibleKind, QStringLiteral("window"));
}

void set_reader_value(QScrollBar& scroll, const QString& plain_text) {
    scroll.setProperty(kReaderValue, plain_text);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(&scroll, plain_text);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace cuewright
