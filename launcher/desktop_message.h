#pragma once

#include <string>

namespace cuewright {

// Shows `message` in a message box, for a start from the desktop, where
// nobody reads standard error. Returns when the box is closed.
void show_desktop_message(const std::string& message);

}  // namespace cuewright
