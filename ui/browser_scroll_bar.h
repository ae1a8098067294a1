#pragma once

#include <QScrollBar>

namespace cuewright {

// The browser's scroll bar. A class of its own so that screen readers get an
// interface of its own (ui/accessibility.h), whose value is the browsed
// subtitle rather than a bare number.
class BrowserScrollBar : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;
};

}  // namespace cuewright
