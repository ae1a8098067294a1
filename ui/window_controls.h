#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace cuewright {

// The captions that the start and the reset share; the boxes' start texts
// are the engine's (core/time/sync_texts.h).
inline constexpr const char* kGoCaption = "Go";
inline constexpr const char* kDoneCaption = "OK";

// The controls that events read or change. The five static labels are laid
// out too but never touched again.
// Members are named for what they hold; the object names, which tests and
// accessibility tools see, stay the window's own (Formatage, Label4, ...).
struct WindowControls {
    QPushButton* format_go;     // Formatage
    QPushButton* build_go;      // Construire
    QPushButton* synchro_go;    // Durée
    QPushButton* reset_button;  // Réinitialise
    QLineEdit* start_real;
    QLineEdit* start_file;
    QLineEdit* end_real;
    QLineEdit* end_file;
    QLabel* browsed_text;        // subtxt
    QScrollBar* browser_scroll;  // Scroll
    QPushButton* start_button;   // Command1
    QPushButton* end_button;     // Command2
    QLabel* start_index;         // Label4
    QLabel* end_index;           // Label5
};

// Gives `window` its fixed size and font and lays out the nineteen controls
// with their start captions, in tab order.
WindowControls create_controls(QWidget& window);

}  // namespace cuewright
