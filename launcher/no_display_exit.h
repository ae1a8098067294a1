#pragma once

namespace cuewright {

// Around the construction of a QApplication: when Qt finds no display to
// open the window on, the program ends with `message` on standard error and
// status 1, instead of Qt's abort and its paragraph about plugins. Qt's other
// messages of that time are held back and printed when the guard ends.
class NoDisplayExit {
public:
    explicit NoDisplayExit(const char* message);
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;
};

}  // namespace cuewright
