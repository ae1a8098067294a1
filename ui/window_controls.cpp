/*
 * Builds the window's contents at fixed pixel positions, without layouts, and returns pointers to
 * the controls that events need later. Small helpers construct each control as a child of the
 * window, name it and place it; create_controls then adds what is particular to the scroll bar.
 * The window owns them all, so the returned pointers hold only while it lives.
 */
#include "ui/window_controls.h"

#include "core/time/sync_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include "ui/browser_scroll_bar.h"
#include "ui/fixed_thumb_style.h"

namespace cuewright {

namespace {

// Logical pixels, so the layout keeps its proportions on high-DPI screens.
constexpr int kClientWidth = 292;
constexpr int kClientHeight = 194;

// The default family, narrowed, at 10 logical pixels: the largest size at
// which "Format" and "Build" fit their labels and a timecode its box.
QFont window_font(QFont font) {
    // In pixels, as the geometries are: a size in points would follow the screen's font resolution
    // while the boxes stayed as they are.
    font.setPixelSize(10);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

template <class Control>
Control* place(QWidget& window, const QString& name, QRect geometry) {
    auto* control = new Control(&window);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QPushButton* button(QWidget& window, const QString& name, const char* caption, QRect geometry) {
    auto* control = place<QPushButton>(window, name, geometry);
    control->setText(QString::fromLatin1(caption));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter in a sync box
    // could then press one.
    control->setAutoDefault(false);
    return control;
}

QLabel* label(QWidget& window, const QString& name, const char* caption, QRect geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* control = place<QLabel>(window, name, geometry);
    control->setTextFormat(Qt::PlainText);  // subtitle text may hold tags, shown as typed
    control->setAlignment(alignment);
    control->setText(QString::fromLatin1(caption));
    return control;
}

QLineEdit* box(QWidget& window, const QString& name, const char* text, QRect geometry) {
    auto* control = place<QLineEdit>(window, name, geometry);
    control->setText(QString::fromLatin1(text));
    return control;
}

}  // namespace

WindowControls create_controls(QWidget& window) {
    // The farthest controls end at x 281 (216 + 65) and y 185 (168 + 17), which leaves 11 pixels
    // free at the right and 9 below.
    window.setFixedSize(kClientWidth, kClientHeight);
    window.setFont(window_font(window.font()));

    // Created in tab order: Qt's focus chain follows the order of creation.
    WindowControls c{};
    c.format_go = button(window, QStringLiteral("Formatage"), kGoCaption, {8, 24, 65, 25});
    label(window, QStringLiteral("Label1"), "Format", {24, 8, 32, 13});
    c.build_go = button(window, QStringLiteral("Construire"), kGoCaption, {112, 24, 65, 25});
    label(window, QStringLiteral("Label2"), "Build", {128, 8, 23, 13});
    c.synchro_go = button(window, QStringLiteral("Dur\u00e9e"), kGoCaption, {216, 24, 65, 25});
    label(window, QStringLiteral("Label3"), "Synchro", {232, 8, 39, 13});
    // Created before the boxes, so Tab reaches it straight after Synchro's button although it sits
    // at the bottom.
    c.reset_button = button(window, QStringLiteral("R\u00e9initialise"), "Reinit.", {240, 168, 41, 17});
    label(window, QStringLiteral("Label6"), "Real", {64, 64, 22, 13});
    label(window, QStringLiteral("Label7"), "File", {232, 64, 16, 13});
    c.start_real = box(window, QStringLiteral("Start_Real"), kStartSyncTime, {40, 80, 73, 19});
    c.start_file = box(window, QStringLiteral("Start_File"), kStartSyncTime, {208, 80, 73, 19});
    c.end_real = box(window, QStringLiteral("End_Real"), kEndSyncTime, {40, 112, 73, 19});
    c.end_file = box(window, QStringLiteral("End_File"), kEndSyncTime, {208, 112, 73, 19});
    c.browsed_text =
        label(window, QStringLiteral("subtxt"), "", {48, 144, 177, 39}, Qt::AlignLeft | Qt::AlignTop);
    c.browsed_text->setWordWrap(true);

    c.browser_scroll = place<BrowserScrollBar>(window, QStringLiteral("Scroll"), {8, 64, 17, 113});
    c.browser_scroll->setOrientation(Qt::Vertical);
    // A pixel of thumb travel covers at least 32767 / 113, about 290 positions; the single step of
    // 1 reaches those between.
    c.browser_scroll->setRange(0, 32767);
    c.browser_scroll->setSingleStep(1);
    c.browser_scroll->setPageStep(100);
    c.browser_scroll->setValue(0);
    // A scroll bar takes no focus by default; with this, Tab or a click gives it the keyboard.
    c.browser_scroll->setFocusPolicy(Qt::StrongFocus);
    // The browsed subtitle follows the thumb while it is dragged.
    c.browser_scroll->setTracking(true);
    auto* thumb_style = new FixedThumbStyle;
    // setStyle does not take ownership, so the style is made a child of the bar, which deletes it.
    thumb_style->setParent(c.browser_scroll);
    c.browser_scroll->setStyle(thumb_style);

    c.start_button = button(window, QStringLiteral("Command1"), "Start", {128, 80, 33, 17});
    c.end_button = button(window, QStringLiteral("Command2"), "End", {128, 112, 33, 17});
    c.start_index =
        label(window, QStringLiteral("Label4"), "", {168, 83, 33, 17}, Qt::AlignRight | Qt::AlignVCenter);
    c.end_index =
        label(window, QStringLiteral("Label5"), "", {168, 112, 33, 17}, Qt::AlignRight | Qt::AlignVCenter);

    c.format_go->setFocus();
    return c;
}

}  // namespace cuewright
