#pragma once

#include <QString>

class QScrollBar;

namespace cuewright {

struct WindowControls;

// What screen readers need beyond the controls' captions: the four boxes
// named as the messages name them, the scroll bar named "Subtitle" with the
// browsed subtitle as its value, the index labels tied to their rows,
// descriptions in plain text, and the window announced as a frame.
void make_accessible(const WindowControls& controls);

// The browsed subtitle as the scroll bar's value reads it ("2 - Bonjour"),
// plain text; the reader is told it changed.
void set_reader_value(QScrollBar& scroll, const QString& plain_text);

}  // namespace cuewright
