#pragma once

#include <QString>

class QWidget;

namespace cuewright {

// What the window tells the user besides its controls: the system beep of a
// refused choice and the messages of a command. Injected, so the program
// sounds and shows them while the tests count and read them.
class Feedback {
public:
    virtual ~Feedback() = default;

    virtual void beep() = 0;

    // Says in one line, at `control`, why the choice it just refused with a
    // beep was refused ("Run Format first").
    virtual void explain(QWidget* control, const QString& why) = 0;

    // `command` ("Format", "Build", "Synchro") stopped before its end;
    // `message` names what failed, where, and what to do.
    virtual void command_failed(QWidget* window, const QString& command, const QString& message) = 0;

    // `command` ran to its end but has something to say (Build's line counts).
    virtual void command_warned(QWidget* window, const QString& command, const QString& message) = 0;

    // `command` ran to its end and tells what it found (a summary).
    virtual void command_done(QWidget* window, const QString& command, const QString& message) = 0;

    // Asks for a file to open, in a dialog titled `title` that starts in
    // `folder`; empty when the user cancels.
    virtual QString choose_file(QWidget* window, const QString& title, const QString& folder) = 0;
};

}  // namespace cuewright
