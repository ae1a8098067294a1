#include "ui/fixed_thumb_style.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace cuewright {

namespace {

// The thumb's length follows the page step; with none it is the smallest.
QStyleOptionSlider without_page(const QStyleOptionComplex* option) {
    QStyleOptionSlider slider = *qstyleoption_cast<const QStyleOptionSlider*>(option);
    slider.pageStep = 0;
    return slider;
}

bool is_scroll_bar(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
    return control == QStyle::CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option) != nullptr;
}

}  // namespace

void FixedThumbStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    if (!is_scroll_bar(control, option))
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const QStyleOptionSlider slider = without_page(option);
    QProxyStyle::drawComplexControl(control, &slider, painter, widget);
    if (option->state & State_HasFocus) {
        // Most styles show no focus on a scroll bar, yet this one takes the
        // focus in the tab order: its edge is drawn in the highlight colour,
        // as a focused button's is.
        painter->save();
        painter->setPen(option->palette.color(QPalette::Highlight));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

QRect FixedThumbStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl part, const QWidget* widget) const {
    if (!is_scroll_bar(control, option)) return QProxyStyle::subControlRect(control, option, part, widget);
    const QStyleOptionSlider slider = without_page(option);
    return QProxyStyle::subControlRect(control, &slider, part, widget);
}

QStyle::SubControl FixedThumbStyle::hitTestComplexControl(ComplexControl control,
                                                          const QStyleOptionComplex* option,
                                                          const QPoint& point, const QWidget* widget) const {
    if (!is_scroll_bar(control, option))
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    const QStyleOptionSlider slider = without_page(option);
    return QProxyStyle::hitTestComplexControl(control, &slider, point, widget);
}

}  // namespace cuewright
