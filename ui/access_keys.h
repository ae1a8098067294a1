#pragma once

class QWidget;

namespace cuewright {

struct WindowControls;

// The keyboard's ways in: the captions "Format", "Build" and "Synchro" above
// the Go buttons are their buddies, so Alt+F, Alt+B and Alt+S move the focus
// to them; Alt+R presses Reinit.; Ctrl+Q closes the window. The focus frame
// is shown from the start, not only after the first Tab.
void add_access_keys(QWidget& window, const WindowControls& controls);

}  // namespace cuewright
