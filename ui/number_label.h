#pragma once

class QLabel;

namespace cuewright {

// Shows `number` in one of the two index labels. A number too long for the
// label in the window's font is shown whole in a smaller size of it, down to
// the smallest still easy to read; the label keeps its alignment.
void show_number(QLabel& label, int number);

}  // namespace cuewright
