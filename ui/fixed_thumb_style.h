#pragma once

#include <QProxyStyle>

namespace cuewright {

// The application's style, except that a scroll bar's thumb keeps the
// style's smallest length instead of growing with the large step: with a
// large step of 100, a browser over a few subtitles would otherwise be all
// thumb and show no position. It also draws a focus frame on a scroll bar
// that has the keyboard focus.
class FixedThumbStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& point, const QWidget* widget) const override;
};

}  // namespace cuewright
