#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/matching/frame_rates.h"
#include "ui/window_controls.h"

class QLineEdit;
class QMenu;
class QWidget;

namespace cuewright {

// One of the window's own entries of the sync boxes' context menu.
struct SyncBoxEntry {
    QString text;                             // "Sync points from a subtitle in time with the film…"
    QKeySequence shortcut;                    // also active in the whole window; empty for none
    std::function<void(QLineEdit& box)> run;  // given the box whose menu it was
    bool real_boxes_only = false;             // only in Start Real's and End Real's menus
};

// The context menu of the four sync boxes: each box's standard edit actions,
// then the window's entries in the order they were added, then "Frame rate"
// with the six conversions between 23.976, 24 and 25 frames a second.
class SyncBoxMenu : public QObject {
public:
    using FrameRateAction = std::function<void(const FrameRateChange& change)>;

    SyncBoxMenu(QWidget& window, const WindowControls& controls, FrameRateAction frame_rate);

    // Adds an entry after those already there; its shortcut acts at once.
    void add(SyncBoxEntry entry);

    // The menu the user gets on `box`, to be shown and then dropped.
    std::unique_ptr<QMenu> menu_for(QLineEdit& box) const;

private:
    QWidget& window_;
    const WindowControls& controls_;
    FrameRateAction frame_rate_;
    std::vector<SyncBoxEntry> entries_;
};

// "23.976 to 25 fps": how the Frame rate menu names a change.
QString frame_rate_entry_text(const FrameRateChange& change);

}  // namespace cuewright
