#pragma once

#include <string>

namespace cuewright {

// Shows `message` in a message box, for a start from the desktop, where
// nobody reads standard error: a warning when nothing could be opened, an
// information box for a notice. Returns when the box is closed. Uses the
// program's QApplication when there is one.
enum class DesktopMessageKind { Failure, Notice };
void show_desktop_message(DesktopMessageKind kind, const std::string& message);

}  // namespace cuewright
