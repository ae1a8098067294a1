#include "ui/sync_box_menu.h"

#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace cuewright {

namespace {

// The conversions people meet: between film (23.976 or 24 frames a second)
// and PAL television (25), each way.
const std::vector<FrameRateChange>& menu_changes() {
    static const std::vector<FrameRateChange> changes = [] {
        const FrameRate film = *frame_rate_named("23.976");
        const FrameRate cinema = *frame_rate_named("24");
        const FrameRate pal = *frame_rate_named("25");
        return std::vector<FrameRateChange>{{film, pal},   {pal, film},    {cinema, pal},
                                            {pal, cinema}, {film, cinema}, {cinema, film}};
    }();
    return changes;
}

}  // namespace

QString frame_rate_entry_text(const FrameRateChange& change) {
    return QStringLiteral("%1 to %2 fps")
        .arg(QString::fromUtf8(change.from.name.data(), static_cast<qsizetype>(change.from.name.size())),
             QString::fromUtf8(change.to.name.data(), static_cast<qsizetype>(change.to.name.size())));
}

SyncBoxMenu::SyncBoxMenu(QWidget& window, const WindowControls& controls, FrameRateAction frame_rate)
    : window_(window), controls_(controls), frame_rate_(std::move(frame_rate)) {
    for (QLineEdit* box :
         {controls_.start_real, controls_.start_file, controls_.end_real, controls_.end_file}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            const std::unique_ptr<QMenu> menu = menu_for(*box);
            menu->exec(box->mapToGlobal(at));
        });
    }
}

void SyncBoxMenu::add(SyncBoxEntry entry) {
    if (!entry.shortcut.isEmpty()) {
        // From the keyboard the entry acts on the box with the focus, or on
        // Start Real when no box has it.
        auto* shortcut = new QShortcut(entry.shortcut, &window_);
        connect(shortcut, &QShortcut::activated, this, [this, run = entry.run] {
            auto* focused = qobject_cast<QLineEdit*>(window_.focusWidget());
            run(focused != nullptr ? *focused : *controls_.start_real);
        });
    }
    entries_.push_back(std::move(entry));
}

std::unique_ptr<QMenu> SyncBoxMenu::menu_for(QLineEdit& box) const {
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    menu->setObjectName(QStringLiteral("SyncBoxMenu"));
    menu->addSeparator();
    const bool real_box = &box == controls_.start_real || &box == controls_.end_real;
    for (const SyncBoxEntry& entry : entries_) {
        if (entry.real_boxes_only && !real_box) continue;
        // After a tab, as the edit actions show theirs; the shortcut itself is
        // the window's, so it acts without the menu.
        const QString keys = entry.shortcut.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(keys.isEmpty() ? entry.text : entry.text + '\t' + keys);
        connect(action, &QAction::triggered, this, [run = entry.run, &box] { run(box); });
    }
    QMenu* rates = menu->addMenu(QStringLiteral("Frame rate"));
    for (const FrameRateChange& change : menu_changes()) {
        connect(rates->addAction(frame_rate_entry_text(change)), &QAction::triggered, this,
                [this, change] { frame_rate_(change); });
    }
    return menu;
}

}  // namespace cuewright
