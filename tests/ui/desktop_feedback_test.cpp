// The program's own feedback where it can be watched without a modal
// dialog: the tooltip that says why a choice was refused.

#include <QApplication>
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
        QTest::mouseClick(end, Qt::LeftButton);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("No subtitle to choose: run Format first"));
        QToolTip::hideText();
    }
};

QTEST_MAIN(DesktopFeedbackTest)
#include "desktop_feedback_test.moc"
