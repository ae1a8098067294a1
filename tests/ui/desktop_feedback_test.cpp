// The program's own feedback where it can be watched without a modal
// dialog: the tooltip that says why a choice was refused.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>

#include "ui/desktop_feedback.h"
#include "window_harness.h"

using namespace cuewright::testing;

class DesktopFeedbackTest : public QObject {
    Q_OBJECT

private slots:
    void refusalIsExplainedAtTheButton() {
        TempFolder folder;
        cuewright::DesktopFeedback feedback;
        cuewright::MainWindow window(feedback, [&] { return folder.path(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton* end = control<QPushButton>(window, "Command2");

        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("No subtitle to choose: run Format first"));
        // Qt hides a tooltip on a mouse press, so a second refusal has to show the same text anew.
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("No subtitle to choose: run Format first"));
        QToolTip::hideText();
    }

    // A command that completed with something to know shows the warning
    // icon; one that failed, the critical one.
    void messageBoxesShowTheirKind() {
        cuewright::DesktopFeedback feedback;
        QWidget window;
        for (const bool failed : {false, true}) {
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString title;
            // The zero timer fires once the box runs its nested event loop. Without accept() the
            // call below would not return. A failed QVERIFY leaves only this lambda.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                icon = box->icon();
                title = box->windowTitle();
                box->accept();
            });
            if (failed) {
                feedback.command_failed(&window, "Build", "Cannot open subtitle.txt.");
            } else {
                feedback.command_warned(&window, "Build", "2 lines and 3 times.");
            }
            QCOMPARE(icon, failed ? QMessageBox::Critical : QMessageBox::Warning);
            QCOMPARE(title, failed ? QString("Build failed") : QString("Build done, with a warning"));
        }
    }
};

QTEST_MAIN(DesktopFeedbackTest)
#include "desktop_feedback_test.moc"
