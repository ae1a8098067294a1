#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

#include "core/subtitles/work_state.h"
#include "ui/feedback.h"
#include "ui/window_controls.h"

namespace cuewright {

// Leafs through the subtitles of the last Format run and takes two of them
// as sync points. Reads only the two tables, never a file; the Start and End
// indices live only in the captions of Label4 and Label5.
class Browser {
public:
    Browser(const WorkState& state, const WindowControls& controls, Feedback& feedback);

    // On every change of the scroll bar's value: "v - text" of subtitle v.
    // Without tables the scroll bar is held at 0 and the label stays empty.
    void show_browsed();

    // "Start": subtitle v becomes the first sync point, if it lies before the
    // End index; otherwise a beep and a tooltip at the button on why.
    void take_start();

    // "End": subtitle v becomes the second sync point, if it lies after the
    // Start index; otherwise a beep and a tooltip at the button on why.
    void take_end();

    // Subtitles `first` and `last` become the two sync points, found rather
    // than chosen: their numbers beside the two rows, and the browser on the
    // first when it is there to browse. The boxes are the caller's.
    void show_sync_points(int first, int last);

    // After every Format run: the range becomes 1 to n, the label shows
    // subtitle 1, and the last and then the first subtitle are taken as
    // second and first sync point through the guards of the two choices,
    // from no earlier choice.
    void set_up();

    // The same when the window opens on the pair a Format left: a choice the
    // set-up cannot take (Start with one subtitle) is left without a beep,
    // since the user asked for nothing.
    void set_up_at_start();

    // After a Format that failed, whose tables were read back from the
    // files: with as many subtitles as the browser shows, the browsed one is
    // shown anew; with another number, the browser is set up on them as when
    // the window opens on a pair.
    void follow_tables();

    // No subtitle chosen as Start or End.
    void clear_choices();

    // The browsed subtitle's start time in seconds, as the file writes it;
    // none without a browsed subtitle or when its start is no finite time.
    std::optional<double> browsed_start() const;

    // The encoding the texts are shown in, told after each Format run.
    void set_text_encoding(std::string encoding) { text_encoding_ = std::move(encoding); }
    const std::string& text_encoding() const { return text_encoding_; }

private:
    int count() const;
    bool has_entry(int number) const;
    void show_entry(int number) const;
    QString start_timecode(int number) const;
    void take(int v, bool in_order, const QString& out_of_order, QPushButton& button, QLabel& index,
              QLineEdit& file_box, QLineEdit& real_box);

    const WorkState& state_;
    const WindowControls& controls_;
    Feedback& feedback_;
    std::string text_encoding_;
    bool quiet_ = false;  // refusals go untold during the set-up at start
};

}  // namespace cuewright
