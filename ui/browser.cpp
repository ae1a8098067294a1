#include "ui/browser.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/text/characters.h"
#include "core/text/numbers.h"
#include "core/time/timecode.h"
#include "ui/browser_line.h"
#include "ui/file_text.h"
#include "ui/number_label.h"

namespace cuewright {

namespace {

// The choices keep no index of their own: they read back what the label shows.
double shown_index(const QLabel& label) {
    return leading_number(label.text().toStdString());
}

}  // namespace

Browser::Browser(const WorkState& state, const WindowControls& controls, Feedback& feedback)
    : state_(state), controls_(controls), feedback_(feedback) {}

int Browser::count() const {
    return static_cast<int>(std::min<std::size_t>(state_.Time_Table.count(), INT_MAX));
}

bool Browser::has_entry(int number) const {
    return number >= 1 && number <= count();
}

void Browser::show_entry(int number) const {
    show_browser_line(*controls_.browsed_text, *controls_.browser_scroll, number,
                      file_text(trim_blanks(state_.Text_Table.entry(static_cast<std::size_t>(number))),
                                text_encoding_),
                      start_timecode(number));
}

QString Browser::start_timecode(int number) const {
    return file_text(start_time_text(state_.Time_Table.entry(static_cast<std::size_t>(number))),
                     text_encoding_);
}

std::optional<double> Browser::browsed_start() const {
    const int v = controls_.browser_scroll->value();
    if (!has_entry(v)) return std::nullopt;
    // The start as Synchro reads it, so the player goes where the map starts from.
    const auto times = read_time_line(state_.Time_Table.entry(static_cast<std::size_t>(v)));
    if (!times || !std::isfinite(times->start)) return std::nullopt;
    return times->start;
}

void Browser::show_browsed() {
    const int v = controls_.browser_scroll->value();
    if (has_entry(v)) {
        show_entry(v);
    } else if (count() == 0 && v != 0) {
        controls_.browser_scroll->setValue(0);  // changes the value again, which clears the label
    } else {
        clear_browser_line(*controls_.browsed_text, *controls_.browser_scroll);
    }
}

void Browser::take_start() {
    const int v = controls_.browser_scroll->value();
    const QLabel& end = *controls_.end_index;
    take(v, shown_index(end) > v, QStringLiteral("Start must come before End (subtitle %1)").arg(end.text()),
         *controls_.start_button, *controls_.start_index, *controls_.start_file, *controls_.start_real);
}

void Browser::take_end() {
    const int v = controls_.browser_scroll->value();
    const QLabel& start = *controls_.start_index;
    take(v, shown_index(start) < v,
         QStringLiteral("End must come after Start (subtitle %1)").arg(start.text()), *controls_.end_button,
         *controls_.end_index, *controls_.end_file, *controls_.end_real);
}

// Subtitle v becomes a sync point: its number beside the row, its start
// timecode in both boxes. Refused with a beep, and a word at `button` on
// why, when there is no subtitle v or the order of the two indices forbids it.
void Browser::take(int v, bool in_order, const QString& out_of_order, QPushButton& button, QLabel& index,
                   QLineEdit& file_box, QLineEdit& real_box) {
    if (!has_entry(v) || !in_order) {
        if (quiet_) return;
        feedback_.beep();
        feedback_.explain(&button, has_entry(v) ? out_of_order
                                                : QStringLiteral("No subtitle to choose: run Format first"));
        return;
    }
    const QString start = start_timecode(v);
    show_number(index, v);
    file_box.setText(start);
    real_box.setText(start);
}

void Browser::show_sync_points(int first, int last) {
    show_number(*controls_.start_index, first);
    show_number(*controls_.end_index, last);
    if (has_entry(first)) controls_.browser_scroll->setValue(first);
}

void Browser::clear_choices() {
    controls_.start_index->clear();
    controls_.end_index->clear();
}

void Browser::set_up() {
    // A Start index left from a longer file must not refuse the new End.
    clear_choices();
    QScrollBar& scroll = *controls_.browser_scroll;
    const int n = count();
    if (n == 0) {
        // A run that found no subtitle leaves nothing to browse or to choose.
        scroll.setRange(0, 0);
        clear_browser_line(*controls_.browsed_text, scroll);
        take_end();
        take_start();
        return;
    }
    scroll.setMinimum(1);
    scroll.setMaximum(n);
    scroll.setValue(1);
    show_entry(1);
    scroll.setValue(n);
    take_end();
    scroll.setValue(1);
    take_start();
}

void Browser::set_up_at_start() {
    quiet_ = true;
    set_up();
    quiet_ = false;
}

void Browser::follow_tables() {
    // The range is 1 to n while there are subtitles to browse.
    const QScrollBar& scroll = *controls_.browser_scroll;
    const bool same_count = scroll.minimum() == 1 ? scroll.maximum() == count() : count() == 0;
    if (same_count) {
        show_browsed();
        return;
    }
    set_up_at_start();
}

}  // namespace cuewright
