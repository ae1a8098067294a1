/*
 * Prints the message before any box is shown, because the box holds the caller until it is closed.
 */
#include "launcher/launch_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace cuewright {

void report(DesktopMessageKind kind, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    const bool on_desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!::isatty(STDERR_FILENO) && on_desktop) show_desktop_message(kind, message);
}

}  // namespace cuewright
