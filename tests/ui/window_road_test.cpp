// The road of a typical use, through the window as a user drives it: mouse
// clicks and typing, in the process's current working folder.

#include "core/files/file_names.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

const std::string kSubtitles =
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nGood evening.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,500\r\nD\xC3\xA9j\xC3\xA0 vu, again?\r\nYes.\r\n\r\n"
    "3\r\n00:00:08,000 --> 00:00:10,250\r\nThe train leaves at nine.\r\n\r\n"
    "4\r\n00:00:12,000 --> 00:00:14,000\r\nGoodbye.\r\n";

// Subtitle 2 really starts at 6.5 s and subtitle 3 at 10.5 s: a shift of
// 2.5 s, which every time below carries exactly.
const std::string kRetimed =
    "1\r\n00:00:03,500 --> 00:00:05,500\r\nGood evening.\r\n\r\n"
    "2\r\n00:00:06,500 --> 00:00:09,000\r\nD\xC3\xA9j\xC3\xA0 vu, again? Yes.\r\n\r\n"
    "3\r\n00:00:10,500 --> 00:00:12,750\r\nThe train leaves at nine.\r\n\r\n"
    "4\r\n00:00:14,500 --> 00:00:16,500\r\nGoodbye.\r\n";

// The same subtitles as a tool writes them: short hours and fractions, and
// positions after the end time, which every step keeps.
const std::string kShortTimes = "1\r\n0:00:01 --> 0:00:03 X1:100 X2:600\r\nGood evening.\r\n\r\n"
                                "2\r\n0:00:04 --> 0:00:06.5\r\nD\xC3\xA9j\xC3\xA0 vu, again?\r\n\r\n"
                                "3\r\n0:00:08 --> 0:00:10,25\tY1:50\r\nThe train leaves at nine.\r\n";
const std::string kShortTimesRetimed =
    "1\r\n00:00:03,500 --> 00:00:05,500 X1:100 X2:600\r\nGood evening.\r\n\r\n"
    "2\r\n00:00:06,500 --> 00:00:09,000\r\nD\xC3\xA9j\xC3\xA0 vu, again?\r\n\r\n"
    "3\r\n00:00:10,500 --> 00:00:12,750\tY1:50\r\nThe train leaves at nine.\r\n";

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

void arrow_down(QScrollBar* scroll) {
    QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(scroll->width() / 2, scroll->height() - 4));
}

void type_over(QLineEdit* box, const QString& text) {
    click(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// The window on a fresh folder that is the current working folder.
struct Road {
    TempFolder folder;
    const WorkingFolder working{folder.path()};
    RecordingFeedback feedback;
    cuewright::MainWindow window{feedback};

    QWidget* find(const QString& name) const { return control<QWidget>(window, name); }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(window, name); }
    QString shown(const QString& name) const { return control<QLabel>(window, name)->text(); }
    QScrollBar* scroll() const { return control<QScrollBar>(window, "Scroll"); }
};

}  // namespace

class WindowRoadTest : public QObject {
    Q_OBJECT

private slots:
    void formatBrowseChooseAndSynchro() {
        Road road;
        road.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&road.window));

        write_file(road.folder / cuewright::kSubtitleSrt, kSubtitles);
        click(road.find("Formatage"));
        QCOMPARE(road.shown("subtxt"), QString("1 - Good evening."));
        click(road.find("Construire"));

        arrow_down(road.scroll());
        QCOMPARE(road.shown("subtxt"), QString::fromUtf8("2 - Déjà vu, again? Yes."));
        click(road.find("Command1"));
        arrow_down(road.scroll());
        QCOMPARE(road.shown("subtxt"), QString("3 - The train leaves at nine."));
        click(road.find("Command2"));
        QCOMPARE(road.shown("Label4"), QString("2"));
        QCOMPARE(road.shown("Label5"), QString("3"));
        QCOMPARE(road.box("Start_File")->text(), QString("00:00:04,000"));
        QCOMPARE(road.box("End_File")->text(), QString("00:00:08,000"));

        type_over(road.box("Start_Real"), "00:00:06,500");
        type_over(road.box("End_Real"), "00:00:10,500");
        click(road.find(kDuree));

        QCOMPARE(go_captions(road.window), QString("OK OK OK"));
        QCOMPARE(road.feedback.messages.size(), std::size_t{0});
        QCOMPARE(road.feedback.beeps, 0);
        QCOMPARE(read_file(road.folder / cuewright::kTitresDureeSrt), kRetimed);
    }

    // Start and End copy the times as written; a real time pasted with a
    // space, or typed without its zeros, reads as the time it shows.
    void shortTimesAndPastedRealTimes() {
        Road road;
        road.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&road.window));

        write_file(road.folder / cuewright::kSubtitleSrt, kShortTimes);
        click(road.find("Formatage"));
        click(road.find("Construire"));
        arrow_down(road.scroll());
        click(road.find("Command1"));
        QCOMPARE(road.box("Start_File")->text(), QString("0:00:04"));
        QCOMPARE(road.box("End_File")->text(), QString("0:00:08"));

        type_over(road.box("Start_Real"), " 00:00:06,500");
        type_over(road.box("End_Real"), "0:0:10.5");
        click(road.find(kDuree));

        QCOMPARE(go_captions(road.window), QString("OK OK OK"));
        QCOMPARE(road.feedback.messages.size(), std::size_t{0});
        QCOMPARE(read_file(road.folder / cuewright::kTitresDureeSrt), kShortTimesRetimed);
    }
};

QTEST_MAIN(WindowRoadTest)
#include "window_road_test.moc"
