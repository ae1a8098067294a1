// What a screen reader is told, read through Qt's accessibility interfaces
// (which the AT-SPI bridge passes on), and the keyboard's access keys.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>

#include "core/files/file_names.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

// A missing interface ends the whole program through qFatal, so callers can use the result
// unchecked. Qt's accessibility cache owns the interface, and callers must not delete it.
QAccessibleInterface* reader_view(QWidget* widget) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(widget);
    if (view == nullptr) qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
    return view;
}

// Tests that send keys or read the focus need this first: QApplication::focusWidget() gives a
// widget only while one of the application's windows is active.
void show_active(Harness& h) {
    h.window.show();
    if (!QTest::qWaitForWindowActive(&h.window)) qFatal("the window did not become active");
}

}  // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data adds. Each run here builds its own Harness, so no state passes from one to the
// next.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Each row's tag is also the object name of the control to look up, so renaming a row changes
    // which control is tested.
    void namesAndRoles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("Start_Real") << "Start Real" << int(QAccessible::EditableText);
        QTest::newRow("Start_File") << "Start File" << int(QAccessible::EditableText);
        QTest::newRow("End_Real") << "End Real" << int(QAccessible::EditableText);
        QTest::newRow("End_File") << "End File" << int(QAccessible::EditableText);
        QTest::newRow("Scroll") << "Subtitle" << int(QAccessible::ScrollBar);
        // The button itself shows only "Go", like two others, so its accessible name has to say
        // which command it starts.
        QTest::newRow("Formatage") << "Format: Go" << int(QAccessible::Button);
        QTest::newRow("R\u00e9initialise") << "Reinit." << int(QAccessible::Button);
    }
    void namesAndRoles() {
        QFETCH(QString, name);
        QFETCH(int, role);
        Harness h;
        // Looked up as a plain QWidget because the rows mix text boxes, a scroll bar and buttons.
        // The tag is decoded as UTF-8 for the row with an accented letter.
        QAccessibleInterface* view =
            reader_view(control<QWidget>(h.window, QString::fromUtf8(QTest::currentDataTag())));
        QCOMPARE(view->text(QAccessible::Name), name);
        QCOMPARE(int(view->role()), role);
    }

    void theWindowIsAFrameNamedByItsTitle() {
        Harness h;
        QAccessibleInterface* view = reader_view(&h.window);
        QCOMPARE(view->role(), QAccessible::Window);
        QCOMPARE(view->text(QAccessible::Name), h.window.windowTitle());
    }

    // The scroll bar's value is the browsed subtitle, as the line under the boxes shows it.
    void theScrollBarReadsTheBrowsedSubtitle() {
        Harness h;
        h.format(subtitle_file(3));
        QAccessibleInterface* view = reader_view(h.scroll());
        QCOMPARE(view->text(QAccessible::Value), QString("1 - Line 1"));
        h.browse_to(3);
        QCOMPARE(view->text(QAccessible::Value), QString("3 - Line 3"));
        // The text and the number are read through different interfaces, so both are checked to
        // follow the browsed subtitle.
        QCOMPARE(view->valueInterface()->currentValue().toInt(), 3);
        QCOMPARE(view->valueInterface()->maximumValue().toInt(), 3);
    }

    // The index labels label their rows' buttons, the captions their Go buttons.
    void labelsAreTiedToWhatTheyLabel() {
        Harness h;
        // Only the first pair spells out its type: the list's element type is deduced from it, and
        // the other braces convert to it.
        for (const auto& [label, button] : {std::pair<QString, QString>{"Label4", "Command1"},
                                            {"Label5", "Command2"},
                                            {"Label1", "Formatage"},
                                            {"Label2", "Construire"},
                                            {"Label3", kDuree}}) {
            const auto relations = reader_view(h.button(button))->relations(QAccessible::Label);
            // The size is tested first, so first() is never called on an empty list. Exactly one
            // label is required, and it must be the very widget, not one with equal text.
            QVERIFY2(relations.size() == 1 && relations.first().first->object() == h.label(label),
                     qPrintable(label));
        }
    }

    void descriptionsArePlainText() {
        Harness h;
        for (const QString& name : {QString("Formatage"), QString("Construire"), kDuree, kReinit}) {
            const QString description = reader_view(h.button(name))->text(QAccessible::Description);
            // Neither a tag nor an escaped ampersand may remain, since a screen reader would read
            // them out as they stand.
            QVERIFY2(!description.contains('<') && !description.contains("&amp;"), qPrintable(description));
            QVERIFY2(description.contains("Working folder: " +
                                          QString::fromStdString(h.folder.path().string())),
                     qPrintable(description));
        }
        QVERIFY(reader_view(h.button("Formatage"))->text(QAccessible::Description).contains("subtitle.srt"));
    }

    // Alt and a caption's letter focus its Go button without pressing it.
    void accessKeysFocusTheGoButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "Formatage";
        QTest::newRow("Alt+B") << int(Qt::Key_B) << "Construire";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << kDuree;
    }
    void accessKeysFocusTheGoButtons() {
        QFETCH(int, key);
        QFETCH(QString, focused);
        Harness h;
        show_active(h);
        // The focus starts in a text box, so a Go button that holds it afterwards can only have
        // got it from the key.
        h.box("End_File")->setFocus();
        QTest::keyClick(&h.window, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // A command that had run would have changed its button's caption, so three times "Go"
        // shows that the key pressed nothing.
        QCOMPARE(go_captions(h.window), QString("Go Go Go"));
        QVERIFY(h.window.testAttribute(Qt::WA_KeyboardFocusChange));  // its focus frame shows
    }

    void altRResetsAndCtrlQCloses() {
        Harness h;
        h.write(cuewright::kSubtitleSrt, subtitle_file(2));
        show_active(h);
        h.button("Formatage")->click();
        // Gives the box a value other than the one it is reset to, so the check below can tell
        // that the reset took place.
        h.box("Start_Real")->setText("0:00:09");
        QTest::keyClick(&h.window, Qt::Key_R, Qt::AltModifier);
        // Retries while events are processed, because the captions need not be back at the moment
        // the key click returns. The box is read only after that.
        QTRY_COMPARE(go_captions(h.window), QString("Go Go Go"));
        QCOMPARE(h.text("Start_Real"), QString("00:00:00,000"));
        QTest::keyClick(&h.window, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!h.window.isVisible());
    }

    // From the start, before any key, the focused control shows its frame.
    void theFocusFrameShowsFromTheStart() {
        // No key is sent here and the test does not show the window, so the attribute has to be
        // set by the time the Harness is built.
        Harness h;
        QVERIFY(h.window.testAttribute(Qt::WA_KeyboardFocusChange));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it for the test to link.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
