#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace cuewright {

// The captions that the start and the reset share; the boxes' start texts
// are the engine's (core/sync_texts.h).
inline constexpr const char* kGoCaption = "Go";
inline constexpr const char* kDoneCaption = "OK";

// The controls that events read or change. The five static labels are laid
// out too but never touched again.
struct WindowControls {
    QPushButton* formatage;
    QPushButton* construire;
    QPushButton* duree;
    QPushButton* reinitialise;
    QLineEdit* start_real;
    QLineEdit* start_file;
    QLineEdit* end_real;
    QLineEdit* end_file;
    QLabel* subtxt;
    QScrollBar* scroll;
    QPushButton* command1;
    QPushButton* command2;
    QLabel* label4;
    QLabel* label5;
};

// Gives `window` its fixed size and font and lays out the nineteen controls
// with their start captions, in tab order.
WindowControls create_controls(QWidget& window);

}  // namespace cuewright
