#pragma once

class QWidget;

namespace cuewright {

// Return and Enter press the focused push button of `window` as Space does:
// down on the key's press, clicked on its release. No button becomes a
// default button, so a key pressed in a text box still does nothing.
void press_buttons_with_return(QWidget& window);

}  // namespace cuewright
