#pragma once

#include "commands/command.h"

namespace cuewright {

// Format as the window runs it. The tables the browser shows make room for
// the new ones, so the window never holds two sets of them; a run that fails
// reads them back from the pair in the folder, so they still match the
// files (as when the window opens on them).
const Command& window_format();

}  // namespace cuewright
