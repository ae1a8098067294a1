#pragma once

#include "ui/feedback.h"

namespace cuewright {

// The program's feedback: the system beep, a tooltip at a refused button,
// and standard message boxes over the window, each closed by Return.
class DesktopFeedback : public Feedback {
public:
    void beep() override;
    void explain(QWidget* control, const QString& why) override;
    void command_failed(QWidget* window, const QString& command, const QString& message) override;
    void command_warned(QWidget* window, const QString& command, const QString& message) override;
    void command_done(QWidget* window, const QString& command, const QString& message) override;
    QString choose_file(QWidget* window, const QString& title, const QString& folder) override;
};

}  // namespace cuewright
