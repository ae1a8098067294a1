#pragma once

#include <string>

#include "launcher/desktop_message.h"

namespace cuewright {

// Says `message` on standard error and, when the desktop started the program
// (standard error is no terminal and a display is there), in a message box
// too, since nobody reads standard error then.
void report(DesktopMessageKind kind, const std::string& message);

}  // namespace cuewright
