#pragma once

#include <QString>

class QLabel;
class QScrollBar;

namespace cuewright {

// The line under the boxes, "number - text" of the browsed subtitle. SubRip's
// markup is shown as formatting (ui/subtitle_markup.h); the whole text shows
// when it fits the label's lines, and otherwise as much as fits, ended by
// "…". The tooltip holds the whole text and the subtitle's start time, and
// screen readers get both as plain text, the line also as the scroll bar's
// value. `text` and `start` are already decoded for display.
void show_browser_line(QLabel& line, QScrollBar& scroll, int number, const QString& text,
                       const QString& start);

// No subtitle browsed: an empty line without a tooltip.
void clear_browser_line(QLabel& line, QScrollBar& scroll);

}  // namespace cuewright
