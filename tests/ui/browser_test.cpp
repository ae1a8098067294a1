// The subtitle browser: showing a subtitle, Start and End under their
// guards, and the set-up that ends every Format.

#include <QStyleOptionSlider>

#include "window_harness.h"

using namespace cuewright::testing;

namespace {

// The start time that the boxes should show for subtitle i of a generated file.
QString start_text(int i) {
    return QString::fromStdString(start_of(i));
}

// Start index 4 and End index 9 on a file of 12 subtitles.
void choose_4_and_9(const Harness& h) {
    h.format(subtitle_file(12));
    // Format has just chosen Start 1 and End 12, so End on 9 passes its guard, and Start on 4 then
    // passes against 9.
    h.browse_to(9);
    h.button("Command2")->click();
    h.browse_to(4);
    h.button("Command1")->click();
    // A QCOMPARE that fails in a helper returns from the helper only. The calling test is marked
    // as failed but goes on running.
    QCOMPARE(h.caption("Label4"), QString("4"));
    QCOMPARE(h.caption("Label5"), QString("9"));
}

}  // namespace

class BrowserTest : public QObject {
    Q_OBJECT

private slots:
    void setUpAfterFormat_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("beeps");
        QTest::newRow("three subtitles") << 3 << "1" << start_text(1) << 0;
        // The Start choice needs an End index above 1: refused, with a beep.
        QTest::newRow("one subtitle") << 1 << ""
                                      << "00:00:00,000" << 1;
    }
    // The set-up chooses End on the last subtitle and then Start on the first. With three
    // subtitles 1 lies before 3 and both are taken. With one, 1 does not lie before 1, so Start is
    // refused: its label stays empty and its boxes keep their initial time.
    void setUpAfterFormat() {
        QFETCH(int, n);
        QFETCH(QString, label4);
        QFETCH(QString, start);
        QFETCH(int, beeps);
        Harness h;
        h.format(subtitle_file(n));
        QCOMPARE(h.caption("subtxt"), QString("1 - Line 1"));
        QCOMPARE(h.scroll()->minimum(), 1);
        QCOMPARE(h.scroll()->maximum(), n);
        QCOMPARE(h.scroll()->value(), 1);
        QCOMPARE(h.caption("Label5"), QString::number(n));
        QCOMPARE(h.text("End_File"), start_text(n));
        QCOMPARE(h.text("End_Real"), start_text(n));
        QCOMPARE(h.caption("Label4"), label4);
        QCOMPARE(h.text("Start_File"), start);
        QCOMPARE(h.text("Start_Real"), start);
        QCOMPARE(h.feedback.beeps, beeps);
        QCOMPARE(h.feedback.refusals.size(), std::size_t(beeps));
        // The size was compared just above, and a failed QCOMPARE leaves the test, so element 0
        // exists here.
        if (beeps == 1)
            QCOMPARE(h.feedback.refusals[0].why, QString("Start must come before End (subtitle 1)"));
    }

    void steps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("arrow step") << 1 << int(Qt::Key_Down) << 2;
        // A page is 100 subtitles: 1 + 100 = 101.
        QTest::newRow("large step") << 1 << int(Qt::Key_PageDown) << 101;
        // 200 + 100 would be 300, and the scroll bar stops at its maximum of 250.
        QTest::newRow("large step stops at n") << 200 << int(Qt::Key_PageDown) << 250;
        QTest::newRow("arrow step stops at 1") << 1 << int(Qt::Key_Up) << 1;
    }
    void steps() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Harness h;
        // The file has 250 subtitles so that one page step fits whole and a second case runs into
        // the end.
        h.format(subtitle_file(250));
        h.browse_to(from);
        // One arg() call replaces both %1, as the generated text repeats the subtitle's number.
        QCOMPARE(h.caption("subtxt"), QString("%1 - Line %1").arg(from));
        QTest::keyClick(h.scroll(), Qt::Key(key));
        QCOMPARE(h.scroll()->value(), to);
        QCOMPARE(h.caption("subtxt"), QString("%1 - Line %1").arg(to));
    }

    // While the thumb is dragged the label follows it, one change per move.
    void dragShowsEachSubtitleOnTheWay() {
        Harness h;
        h.format(subtitle_file(250));
        QScrollBar* scroll = h.scroll();
        // The option is filled by hand because QScrollBar's initStyleOption is protected. Range,
        // position and page step must match the real scroll bar, as the style computes the thumb's
        // place and length from them.
        QStyleOptionSlider option;
        option.initFrom(scroll);
        option.orientation = Qt::Vertical;
        option.minimum = scroll->minimum();
        option.maximum = scroll->maximum();
        option.sliderPosition = option.sliderValue = scroll->value();
        option.singleStep = scroll->singleStep();
        option.pageStep = scroll->pageStep();
        const QPoint thumb =
            scroll->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, scroll)
                .center();
        // Created after Format and before the press, so it counts only the changes the drag makes.
        QSignalSpy changes(scroll, &QScrollBar::valueChanged);

        QTest::mousePress(scroll, Qt::LeftButton, {}, thumb);
        int last = scroll->value();
        // Each move is measured from where the thumb was pressed, at 10, 20 and 30 pixels, not
        // from the move before.
        for (int dy = 10; dy <= 30; dy += 10) {
            // Built by hand to state the left button as held, without which the scroll bar would
            // not take the move as a drag. The button that caused the event is NoButton, as for
            // any move.
            QMouseEvent move(QEvent::MouseMove, thumb + QPoint(0, dy),
                             scroll->mapToGlobal(thumb + QPoint(0, dy)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(scroll, &move);
            QVERIFY(scroll->value() > last);
            last = scroll->value();
            QCOMPARE(h.caption("subtxt"), QString("%1 - Line %1").arg(last));
        }
        // Three moves, three changes: the value goes straight to its new place without passing
        // through those between.
        QCOMPARE(changes.count(), 3);

        QTest::mouseRelease(scroll, Qt::LeftButton, {}, thumb + QPoint(0, 30));
        QCOMPARE(changes.count(), 3);  // letting go where the thumb is changes nothing more
        QCOMPARE(h.caption("subtxt"), QString("%1 - Line %1").arg(last));
    }

    // The choices are Start 4 and End 9 before every row. The index of the other choice is itself
    // refused, as is anything beyond it; End on 5 is the lowest one taken.
    void guards_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("v");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Start on 9") << "Command1" << 9 << false;
        QTest::newRow("Start on 12") << "Command1" << 12 << false;
        QTest::newRow("Start on 6") << "Command1" << 6 << true;
        QTest::newRow("End on 4") << "Command2" << 4 << false;
        QTest::newRow("End on 2") << "Command2" << 2 << false;
        QTest::newRow("End on 5") << "Command2" << 5 << true;
    }
    void guards() {
        QFETCH(QString, button);
        QFETCH(int, v);
        QFETCH(bool, taken);
        Harness h;
        choose_4_and_9(h);
        // Beeps are compared with this count, so only the click under test matters.
        const int beeps = h.feedback.beeps;
        const bool start = button == "Command1";
        const QString index = start ? "Label4" : "Label5";
        const QString file_box = start ? "Start_File" : "End_File";
        const QString real_box = start ? "Start_Real" : "End_Real";
        // One value serves for both boxes of a refused choice, because the set-up filled the file
        // box and the real box with the same time.
        const QString before = h.text(file_box);

        h.browse_to(v);
        h.button(button)->click();

        QCOMPARE(h.feedback.beeps, beeps + (taken ? 0 : 1));
        QCOMPARE(h.feedback.refusals.size(), std::size_t(taken ? 0 : 1));
        if (!taken) {
            // A refusal names the button that was pressed and the subtitle of the other choice,
            // the one standing in the way: 9 for Start, 4 for End.
            QCOMPARE(h.feedback.refusals[0].control, button);
            QCOMPARE(h.feedback.refusals[0].why, start ? QString("Start must come before End (subtitle 9)")
                                                       : QString("End must come after Start (subtitle 4)"));
        }
        QCOMPARE(h.caption(index), taken ? QString::number(v) : QString(start ? "4" : "9"));
        QCOMPARE(h.text(file_box), taken ? start_text(v) : before);
        QCOMPARE(h.text(real_box), taken ? start_text(v) : before);
        // Whether the click was taken or refused, the other choice must not move.
        QCOMPARE(h.caption(start ? "Label5" : "Label4"), QString(start ? "9" : "4"));
    }

    void nothingToBrowseBeforeFormat() {
        Harness h;
        h.button("Command1")->click();
        h.button("Command2")->click();
        QCOMPARE(h.feedback.beeps, 2);
        QCOMPARE(h.feedback.refusals.size(), std::size_t{2});
        for (const Refusal& refusal : h.feedback.refusals)
            QCOMPARE(refusal.why, QString("No subtitle to choose: run Format first"));
        // Refusals are kept in the order of the clicks.
        QCOMPARE(h.feedback.refusals[0].control, QString("Command1"));
        QCOMPARE(h.feedback.refusals[1].control, QString("Command2"));
        QScrollBar* scroll = h.scroll();
        QTest::keyClick(scroll, Qt::Key_Down);
        QTest::keyClick(scroll, Qt::Key_PageDown);
        // Before the first Format the scroll bar has no range to move in, so even a direct
        // setValue(500) is held at 0.
        scroll->setValue(500);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(h.caption("subtxt"), QString());
        QCOMPARE(h.caption("Label4"), QString());
        QCOMPARE(h.caption("Label5"), QString());
        // The boxes keep the times they start with, since a refused click writes nothing.
        QCOMPARE(h.text("Start_Real"), QString("00:00:00,000"));
        QCOMPARE(h.text("End_File"), QString("01:00:00,000"));
    }

    // The indices were cleared by the reset; a Format that finds no subtitle
    // fails and the browser keeps the last Format's subtitles, with no choice.
    void browserKeptAfterFormatFoundNone() {
        Harness h;
        h.format(subtitle_file(3));
        // Reinit. clears both choices but not the browser, which is why the subtitles are still
        // there to be kept.
        h.button(kReinit)->click();
        h.format("No subtitle in here.\r\n");
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("failed"));
        // The range and the label still belong to the three subtitles of the first file, although
        // the second Format failed.
        QCOMPARE(h.scroll()->value(), 1);
        QCOMPARE(h.scroll()->maximum(), 3);
        QCOMPARE(h.caption("subtxt"), QString("1 - Line 1"));
        QCOMPARE(h.caption("Label4"), QString(""));
        QCOMPARE(h.caption("Label5"), QString(""));
        QCOMPARE(h.text("Start_File"), QString("00:00:00,000"));
        QCOMPARE(h.text("End_File"), QString("01:00:00,000"));
    }

    // Format's automatic choices start from none: a Start left on a subtitle
    // a shorter file lacks never refuses the new End, with or without a reset.
    void shorterFileTakesBothChoices_data() {
        QTest::addColumn<bool>("reset");
        QTest::newRow("after Reinit.") << true;
        QTest::newRow("without Reinit.") << false;
    }
    void shorterFileTakesBothChoices() {
        QFETCH(bool, reset);
        Harness h;
        h.format(subtitle_file(10));
        h.browse_to(7);
        // Leaves Start on 7, a subtitle the next file does not have.
        h.button("Command1")->click();
        QCOMPARE(h.caption("Label4"), QString("7"));
        if (reset) {
            h.button(kReinit)->click();
            QCOMPARE(h.caption("Label4"), QString(""));
        }

        // Had Start 7 still counted, End on 5 would be refused for not coming after it. Both rows
        // expect the same outcome, so the second shows that Format itself drops the old choices.
        h.format(subtitle_file(5));
        // Counts the whole test, so the first Format and the click on 7 must not have beeped
        // either.
        QCOMPARE(h.feedback.beeps, 0);
        QCOMPARE(h.caption("Label5"), QString("5"));
        QCOMPARE(h.text("End_File"), start_text(5));
        QCOMPARE(h.text("End_Real"), start_text(5));
        QCOMPARE(h.caption("Label4"), QString("1"));
        QCOMPARE(h.text("Start_File"), start_text(1));
        QCOMPARE(h.text("Start_Real"), start_text(1));
        QCOMPARE(h.scroll()->maximum(), 5);
        QCOMPARE(h.caption("subtxt"), QString("1 - Line 1"));
    }

    // A subtitle without text is left out, so the browser and both tables
    // skip it, and the user is told after the set-up.
    void subtitleWithoutTextIsLeftOutAndTold() {
        Harness h;
        // The third subtitle has a number and a time line, but the file ends before any text.
        h.format(subtitle_file(2) + "3\r\n" + time_line_of(3) + "\r\n");
        QCOMPARE(h.window.state().Text_Table.count(), std::size_t{2});
        QCOMPARE(h.scroll()->maximum(), 2);
        QCOMPARE(h.caption("Label5"), QString("2"));
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        // The user is warned, not told of a failure: the two subtitles with text were taken.
        QCOMPARE(h.feedback.messages[0].kind, QString("warned"));
        QCOMPARE(h.feedback.messages[0].command, QString("Format"));
        // The captions as they stood when the message came: Format already reads OK, so the
        // warning follows the work.
        QCOMPARE(h.feedback.messages[0].captions, QString("OK Go Go"));
        QVERIFY(h.feedback.messages[0].text.startsWith(
            "1 subtitle without text was left out, the first being subtitle 3"));
    }

    // The start time as written, trimmed, when it is a time; otherwise the
    // first twelve characters, spaces included.
    void startTimeAsWritten_data() {
        QTest::addColumn<QString>("time_line");
        QTest::addColumn<QString>("start");
        QTest::newRow("one-digit hour") << "1:02:03,456 --> 1:02:05,000"
                                        << "1:02:03,456";
        QTest::newRow("no fraction") << "0:00:05 --> 0:00:06"
                                     << "0:00:05";
        // Only the spaces around the time are trimmed; the short fraction is not filled up to
        // three digits.
        QTest::newRow("short fraction, spaces before the arrow") << "00:00:02,5   --> 00:00:03"
                                                                 << "00:00:02,5";
        QTest::newRow("tab before the arrow") << "0:00:05\t --> 0:00:06"
                                              << "0:00:05";
        QTest::newRow("negative") << "-0:00:01 --> 0:00:02"
                                  << "-0:00:01";
        QTest::newRow("many hour digits") << "0001:00:00 --> 0001:00:01"
                                          << "0001:00:00";
        QTest::newRow("positions after the end") << "00:00:01,000 --> 00:00:02,000 X1:100 X2:600"
                                                 << "00:00:01,000";
        // Only the start has to be a time for it to be taken as written; the end plays no part.
        QTest::newRow("end not a time") << "1:02:03 --> soon"
                                        << "1:02:03";
        // What precedes the arrow is no time, so twelve characters are taken: ten for "at
        // 0:00:01", then a space and the arrow's first dash.
        QTest::newRow("text before the start") << "at 0:00:01 --> 0:00:02"
                                               << "at 0:00:01 -";
        QTest::newRow("word after the start") << "1:02:03 at --> 1:02:05"
                                              << "1:02:03 at -";
        // The table keeps 29 characters of a time line, so an arrow beyond
        // them is not seen.
        QTest::newRow("arrow beyond the table") << "1:02:03,456" + QString(20, ' ') + "--> 1:02:05"
                                                << "1:02:03,456 ";
    }
    void startTimeAsWritten() {
        QFETCH(QString, time_line);
        QFETCH(QString, start);
        Harness h;
        // A second subtitle is needed because Start on 1 is accepted only with End on a later one.
        h.format(subtitle_file({{time_line.toStdString(), "Early"}, {time_line_of(2), "Late"}}));
        QCOMPARE(h.caption("Label4"), QString("1"));
        QCOMPARE(h.text("Start_File"), start);
        QCOMPARE(h.text("Start_Real"), start);
        // Chooses again by hand, to show that the Start button reads the time the same way as the
        // automatic choice after Format.
        h.browse_to(2);
        h.button("Command2")->click();
        h.browse_to(1);
        h.button("Command1")->click();
        QCOMPARE(h.text("Start_File"), start);
    }

    void labelReadsBothEncodings_data() {
        // A byte array column carries the file's bytes unchanged; a string column would already
        // have decoded them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC")
                               << QString::fromUtf8("1 - Café crème €");
        // These single bytes do not form valid UTF-8, so the text is read as Windows-1252, where
        // E9 is é, E8 is è and 80 is the euro sign. Both rows must show the same label.
        QTest::newRow("Windows-1252")
            << QByteArray("Caf\xE9 cr\xE8me \x80") << QString::fromUtf8("1 - Café crème €");
        // A tag that SubRip's markup does not have and a lone & must not be taken for HTML by the
        // label.
        QTest::newRow("what is no tag shown as typed")
            << QByteArray("<x>Hello</x> & bye") << QString("1 - <x>Hello</x> & bye");
    }
    void labelReadsBothEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        Harness h;
        h.format(subtitle_file({{time_line_of(1), bytes.toStdString()}}));
        QCOMPARE(h.caption("subtxt"), shown);
        QCOMPARE(h.read("subtitle.txt"), bytes.toStdString() + "\r\n");  // the file keeps its bytes
    }
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
