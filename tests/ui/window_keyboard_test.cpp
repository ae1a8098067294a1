// The window from the keyboard: Return and Enter press buttons as Space
// does, and the scroll bar shows when it has the focus.

#include <QApplication>
#include <QImage>

#include "core/files/file_names.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

// Keyboard focus exists only in an active window, so each test calls this before it sets focus or
// sends keys. It ends the program on a timeout because a QVERIFY here would return from this
// helper alone and let the test run on.
void show_active(Harness& h) {
    h.window.show();
    if (!QTest::qWaitForWindowActive(&h.window)) qFatal("the window did not become active");
}

}  // namespace

// Drives the window with key events and reads the outcome from the harness: the three "Go"
// captions tell which command ran, the beep count tells of a refused button, and grabbed images
// show the scroll bar's focus mark.
class WindowKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void returnPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<int>("beeps");
        QTest::newRow("Return on Format's Go")
            << "Formatage" << int(Qt::Key_Return) << int(Qt::NoModifier) << "OK Go Go" << 0;
        // Qt reports the keypad's Enter with KeypadModifier set, so a button that accepted only an
        // empty modifier set would miss this key.
        QTest::newRow("keypad Enter on Format's Go")
            << "Formatage" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "OK Go Go" << 0;
        QTest::newRow("Return on Build's Go")
            << "Construire" << int(Qt::Key_Return) << int(Qt::NoModifier) << "Go OK Go" << 0;
        QTest::newRow("Return on Start, refused")
            << "Command1" << int(Qt::Key_Return) << int(Qt::NoModifier) << "Go Go Go" << 1;
        QTest::newRow("Shift+Return does nothing")
            << "Formatage" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "Go Go Go" << 0;
    }
    void returnPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, captions);
        QFETCH(int, beeps);
        Harness h;
        // The pair Format makes of subtitle.srt, so it keeps no copy.
        h.write(cuewright::kSubtitleSrt, subtitle_file(3));
        // Build's row needs these two files in place, since no Format runs before it in that row.
        h.write(cuewright::kSubtitleTxt, "Line 1\r\nLine 2\r\nLine 3\r\n");
        h.write(cuewright::kSubtitleDat,
                time_line_of(1) + "\r\n" + time_line_of(2) + "\r\n" + time_line_of(3) + "\r\n");
        show_active(h);
        h.button(button)->setFocus(Qt::TabFocusReason);
        // The key goes to whichever widget holds the focus, so a button that did not take it fails
        // the row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(go_captions(h.window), captions);
        QCOMPARE(h.feedback.beeps, beeps);
        QCOMPARE(h.feedback.messages.size(), std::size_t{0});
    }

    // A held key presses once, as Space does.
    void heldReturnPressesOnce() {
        Harness h;
        show_active(h);
        QPushButton* start = h.button("Command1");
        start->setFocus(Qt::TabFocusReason);
        // keyClick would send press and release together; separate events leave the button held
        // down between them, where isDown() can be checked.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(start, &press);
        QVERIFY(start->isDown());
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat, which is how Qt delivers a held
            // key.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QApplication::sendEvent(start, &repeat);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(start, &release);
        QVERIFY(!start->isDown());
        // Start is refused with one beep per press, so a button that clicked on the first press
        // and on each of the three repeats would count 4.
        QCOMPARE(h.feedback.beeps, 1);
    }

    // No button is a default button: Return in a box runs nothing.
    void returnInABoxRunsNothing() {
        Harness h;
        h.write(cuewright::kSubtitleSrt, subtitle_file(3));
        show_active(h);
        // In a dialog, Qt lets Return in a box press a default button, and an autoDefault button
        // can become the default by itself, so both flags must be off.
        for (QPushButton* button : h.window.findChildren<QPushButton*>()) {
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        }
        QLineEdit* box = h.box("Start_Real");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(go_captions(h.window), QString("Go Go Go"));
        QCOMPARE(h.feedback.beeps, 0);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    // The scroll bar takes the focus in the tab order, so it shows it.
    void scrollBarShowsTheFocus() {
        Harness h;
        h.format(subtitle_file(5));
        show_active(h);
        QScrollBar* scroll = h.scroll();
        // Taken before the bar gets the focus; the last comparison needs the same look back once
        // the focus has moved on.
        const QImage without = scroll->grab().toImage();
        scroll->setFocus(Qt::TabFocusReason);
        QVERIFY(scroll->hasFocus());
        const QImage with = scroll->grab().toImage();
        QVERIFY(with != without);
        h.button("Command1")->setFocus(Qt::TabFocusReason);
        QCOMPARE(scroll->grab().toImage(), without);
    }
};

QTEST_MAIN(WindowKeyboardTest)
#include "window_keyboard_test.moc"
