#include "ui/number_label.h"

#include <QFontMetrics>
#include <QLabel>

namespace cuewright {

namespace {

// The smallest size at which digits stay easy to read (1,000,000 fits at 8).
constexpr int kSmallestPixelSize = 7;

}  // namespace

void show_number(QLabel& label, int number) {
    const QString text = QString::number(number);
    const int room = label.contentsRect().width();
    QFont font = label.parentWidget()->font();
    while (font.pixelSize() > kSmallestPixelSize && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    label.setFont(font);
    label.setText(text);
}

}  // namespace cuewright
