#pragma once

#include <QString>

#include "commands/command.h"
#include "ui/window_controls.h"

class QPushButton;

namespace cuewright {

// A "Go" button's caption, and its accessible name to go with it, so that a
// screen reader tells the three apart: "Format: Go", later "Format: OK".
void show_caption(QPushButton& go, const Command& command, const char* caption);

// The tooltips of the three "Go" buttons and of "Reinit.": what each does,
// with which files, in `folder` (as the window shows a path).
void describe_buttons(const WindowControls& controls, const QString& folder);

}  // namespace cuewright
