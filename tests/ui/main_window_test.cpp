// The window's layout, its three "Go" buttons and the reset.

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include "core/files/file_names.h"
#include "ui/file_text.h"
#include "ui/window_title.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

// Inputs of all three commands, so each button can run alone.
const std::string kTexts = "First line.\r\nSecond line.\r\n";
// Line n here belongs to line n of kTexts. Tests that want the two files to disagree add a line to
// one of them.
const std::string kTimes = "00:00:01,000 --> 00:00:02,500\r\n00:00:03,000 --> 00:00:04,000\r\n";
// What Build makes of the two lists above: numbered from 1, with a blank line between entries but
// none after the last. It also serves as input to Format and Synchro, and Synchro at scale 1 and
// offset 0 must give it back byte for byte.
const std::string kBuilt = "1\r\n00:00:01,000 --> 00:00:02,500\r\nFirst line.\r\n\r\n"
                           "2\r\n00:00:03,000 --> 00:00:04,000\r\nSecond line.\r\n";

// Format makes the same pair again from these, so it keeps no copy.
void write_all_inputs(const Harness& h) {
    h.write(cuewright::kSubtitleSrt, kBuilt);
    h.write(cuewright::kSubtitleTxt, kTexts);
    h.write(cuewright::kSubtitleDat, kTimes);
    h.write(cuewright::kSousTitresSrt, kBuilt);
}

}  // namespace

// Drives the main window as a user would and looks at what comes out: captions, files in the
// working folder, and messages. Apart from the _data functions, each slot builds its own Harness,
// so no window, folder or recorded message carries over from one row to the next. The harness
// finds controls by object name, which makes those names part of what the tests depend on. Within
// a test the order of clicks matters, because each command reads files that an earlier one, or the
// test itself, has put in the folder.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The row's tag is also the object name that startLayout looks up. Tags are byte strings, so
    // the names held as QString are turned into UTF-8 here and back again there.
    void startLayout_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Formatage") << "QPushButton" << QRect(8, 24, 65, 25) << "Go";
        QTest::newRow("Label1") << "QLabel" << QRect(24, 8, 32, 13) << "&Format";
        QTest::newRow("Construire") << "QPushButton" << QRect(112, 24, 65, 25) << "Go";
        QTest::newRow("Label2") << "QLabel" << QRect(128, 8, 23, 13) << "&Build";
        QTest::newRow(kDuree.toUtf8().constData()) << "QPushButton" << QRect(216, 24, 65, 25) << "Go";
        QTest::newRow("Label3") << "QLabel" << QRect(232, 8, 39, 13) << "&Synchro";
        QTest::newRow(kReinit.toUtf8().constData()) << "QPushButton" << QRect(240, 168, 41, 17) << "&Reinit.";
        QTest::newRow("Label6") << "QLabel" << QRect(64, 64, 22, 13) << "Real";
        QTest::newRow("Label7") << "QLabel" << QRect(232, 64, 16, 13) << "File";
        QTest::newRow("Start_Real") << "QLineEdit" << QRect(40, 80, 73, 19) << "00:00:00,000";
        QTest::newRow("Start_File") << "QLineEdit" << QRect(208, 80, 73, 19) << "00:00:00,000";
        QTest::newRow("End_Real") << "QLineEdit" << QRect(40, 112, 73, 19) << "01:00:00,000";
        QTest::newRow("End_File") << "QLineEdit" << QRect(208, 112, 73, 19) << "01:00:00,000";
        QTest::newRow("subtxt") << "QLabel" << QRect(48, 144, 177, 39) << "";
        QTest::newRow("Scroll") << "QScrollBar" << QRect(8, 64, 17, 113) << "";
        QTest::newRow("Command1") << "QPushButton" << QRect(128, 80, 33, 17) << "Start";
        QTest::newRow("Command2") << "QPushButton" << QRect(128, 112, 33, 17) << "End";
        QTest::newRow("Label4") << "QLabel" << QRect(168, 83, 33, 17) << "";
        QTest::newRow("Label5") << "QLabel" << QRect(168, 112, 33, 17) << "";
    }
    void startLayout() {
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        Harness h;
        auto* widget = control<QWidget>(h.window, QString::fromUtf8(QTest::currentDataTag()));
        // inherits() also accepts a subclass, so a control may be specialised as long as it
        // remains the listed Qt kind.
        QVERIFY(widget->inherits(qPrintable(kind)));
        QCOMPARE(widget->geometry(), geometry);
        // Reading "text" by property name lets one line serve buttons, labels and edit boxes. A
        // scroll bar has no such property; the invalid variant then turns into an empty string,
        // which is why the Scroll row expects "".
        QCOMPARE(widget->property("text").toString(), text);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // These two show subtitle numbers, which line up on the right; the other labels start
            // at the left. The mask drops the vertical part of the alignment, which is not
            // checked.
            const bool index = label->objectName() == "Label4" || label->objectName() == "Label5";
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, index ? Qt::AlignRight : Qt::AlignLeft);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    void startWindowAndState() {
        Harness h;
        QCOMPARE(h.window.objectName(), QString("Subtitle"));
        QCOMPARE(h.window.windowTitle(), QString::fromStdString(h.folder.path().filename().string()) +
                                             QString::fromUtf8(" \u2014 Cuewright"));
        // Equal minimum and maximum sizes leave the user nothing to resize, which the fixed
        // positions in startLayout_data rely on.
        QCOMPARE(h.window.minimumSize(), QSize(292, 194));
        QCOMPARE(h.window.maximumSize(), QSize(292, 194));
        // The search goes through all levels of children, and the total equals the number of rows
        // in startLayout_data. A widget added to the window changes this number and needs a row
        // there too.
        QCOMPARE(h.window.findChildren<QWidget*>().size(), 19);

        QScrollBar* scroll = h.scroll();
        QCOMPARE(scroll->orientation(), Qt::Vertical);
        QCOMPARE(scroll->minimum(), 0);
        // The wide range holds only until a file is loaded: Format narrows it to 1 up to the
        // number of subtitles, and the reset does not bring it back.
        QCOMPARE(scroll->maximum(), 32767);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(scroll->singleStep(), 1);
        QCOMPARE(scroll->pageStep(), 100);
        QVERIFY(!scroll->invertedAppearance());  // the top end is the minimum
        QVERIFY(h.label("subtxt")->wordWrap());

        const cuewright::WorkState& state = h.window.state();
        // At start the two texts are empty, not "1" and "0". Those values appear only after a
        // Synchro or a reset, so code that reads them has to cope with both forms.
        QVERIFY(state.Scale_Text.empty() && state.Offset_Text.empty());
        QVERIFY(state.Time_Table.empty() && state.Text_Table.empty());
    }

    void tabOrderAndStartFocus() {
        Harness h;
        QWidget* first = h.button("Formatage");
        QStringList order;
        QWidget* widget = first;
        // The focus chain is a ring that also holds labels and the window itself. Starting at the
        // first button and stopping on return to it visits each widget once; the TabFocus bit then
        // keeps those that the Tab key reaches.
        do {
            if (widget->focusPolicy() & Qt::TabFocus) order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != first);
        QCOMPARE(order, QStringList({"Formatage", "Construire", kDuree, kReinit, "Start_Real", "Start_File",
                                     "End_Real", "End_File", "Scroll", "Command1", "Command2"}));

        h.window.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // check has to wait for activation and not just for the window to appear.
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        QCOMPARE(QApplication::focusWidget(), first);
    }

    // Every caption the window can show fits its control in the window's font.
    void captionsFit() {
        Harness h;
        QStyle* style = h.window.style();
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        for (QWidget* widget : h.window.findChildren<QWidget*>()) {
            const QFontMetrics metrics(widget->font());
            QStringList texts;
            int room = widget->width();
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                // Both captions are measured, since a "Go" button turns to "OK" after its command
                // succeeds. The other buttons get the same test, which asks nothing more than room
                // for two short letters.
                texts << button->text() << "OK";
                room -= 2 * frame;
            } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
                texts << box->text();
                // With a frame of 1 pixel, for example, a box 73 pixels wide leaves 73 - 2 - 4 =
                // 67 for its twelve characters.
                room -= 2 * frame + 4;  // QLineEdit keeps 2 pixels each side of its text
            } else if (widget->objectName().startsWith("Label")) {
                texts << qobject_cast<QLabel*>(widget)->text();
                // The index labels are empty at start, so their widest case is supplied by hand:
                // the scroll bar's starting maximum of 32767, five digits.
                if (widget->objectName() == "Label4" || widget->objectName() == "Label5") texts << "32767";
            }
            // The loop takes a copy because removing the ampersand changes the string.
            for (QString text : texts) {
                text.remove(QLatin1Char('&'));  // an access key is underlined, not drawn
                QVERIFY2(metrics.horizontalAdvance(text) <= room,
                         qPrintable(widget->objectName() + ": " + text));
                QVERIFY2(metrics.height() <= widget->height(), qPrintable(widget->objectName()));
            }
        }
    }

    void buttonsSayWhatTheyDo_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("Formatage") << "Formatage"
                                   << "Format: Go"
                                   << QStringList{"subtitle.srt", "subtitle.txt", "subtitle.dat"};
        QTest::newRow("Construire") << "Construire"
                                    << "Build: Go"
                                    << QStringList{"subtitle.txt", "subtitle.dat", "sous-titres.srt"};
        QTest::newRow(kDuree.toUtf8().constData())
            << kDuree << "Synchro: Go"
            << QStringList{"sous-titres.srt", QString::fromUtf8("titres-durée.srt")};
        // The reset has no accessible name of its own and names no file, so for this row the file
        // loop in the test runs zero times and only the working folder is looked for in the
        // tooltip.
        QTest::newRow(kReinit.toUtf8().constData()) << kReinit << "" << QStringList{};
    }
    void buttonsSayWhatTheyDo() {
        QFETCH(QString, button);
        QFETCH(QString, accessible);
        QFETCH(QStringList, files);
        Harness h;
        QPushButton* go = h.button(button);
        const QString tip = go->toolTip();
        QVERIFY2(tip.contains("Working folder: " + QString::fromStdString(h.folder.path().string())),
                 qPrintable(tip));
        for (const QString& file : files) QVERIFY2(tip.contains(file), qPrintable(file));
        // Three buttons read "Go" on screen; the accessible name puts the label's word in front so
        // that a screen reader can tell them apart.
        QCOMPARE(go->accessibleName(), accessible);
        QCOMPARE(go->text(), button == kReinit ? QString("&Reinit.") : QString("Go"));
    }

    // The folder is asked at every click, and the tooltips and the title name the new one.
    void tooltipsAndTitleFollowTheFolder() {
        Harness h;
        // The angle brackets show where text is treated as markup: the tooltips must hold the name
        // HTML-escaped, while the window title, which is plain text, must hold it as it is.
        const auto other = h.folder / "other <folder>";
        std::filesystem::create_directory(other);
        // Replacing the lookup changes nothing on screen by itself. The next click asks for the
        // folder, and the tooltips and title are renewed even though that command fails.
        h.lookup = [other] { return std::filesystem::path(other); };
        h.button("Construire")->click();  // fails there: no subtitle.txt
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        for (const QString& name : {QString("Formatage"), QString("Construire"), kDuree, kReinit}) {
            const QString tip = h.button(name)->toolTip();
            QVERIFY2(tip.contains(QString::fromStdString(other.string()).toHtmlEscaped()), qPrintable(tip));
        }
        QCOMPARE(h.window.windowTitle(), QString::fromUtf8("other <folder> \u2014 Cuewright"));
        // With a trailing slash, filename() of a std::filesystem path is empty. The title must
        // still find "other <folder>" instead of starting with nothing.
        h.lookup = [other] { return std::filesystem::path(other.string() + "/"); };
        h.button("Construire")->click();
        QCOMPARE(h.window.windowTitle(), QString::fromUtf8("other <folder> \u2014 Cuewright"));
        // The root has no last component at all, so the title shows the slash itself.
        QCOMPARE(cuewright::window_title("/"), QString::fromUtf8("/ \u2014 Cuewright"));
        // The two bytes C3 89 are UTF-8 for one letter, so the title must decode the path rather
        // than take it byte by byte.
        QCOMPARE(cuewright::window_title("/films/\xC3\x89pisode 3"),
                 QString::fromUtf8("\u00C9pisode 3 \u2014 Cuewright"));
    }

    void accessibleNamesFollowTheCaptions() {
        Harness h;
        write_all_inputs(h);
        // Build is left out on purpose of the sequence: its name must stay at "Go" while its
        // neighbours change, which shows that each name follows its own button.
        h.button("Formatage")->click();
        h.button(kDuree)->click();
        QCOMPARE(h.button("Formatage")->accessibleName(), QString("Format: OK"));
        QCOMPARE(h.button("Construire")->accessibleName(), QString("Build: Go"));
        QCOMPARE(h.button(kDuree)->accessibleName(), QString("Synchro: OK"));
        h.button(kReinit)->click();
        QCOMPARE(h.button("Formatage")->accessibleName(), QString("Format: Go"));
        QCOMPARE(h.button(kDuree)->accessibleName(), QString("Synchro: Go"));
    }

    void goRunsItsCommand_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        // The three captions joined by spaces, in the order Format, Build, Synchro. Exactly one
        // turns to "OK" in each row, because a command marks only its own button.
        QTest::addColumn<QString>("captions");
        QTest::newRow("Format") << "Formatage" << cuewright::kSubtitleDat << QString::fromStdString(kTimes)
                                << "OK Go Go";
        QTest::newRow("Build") << "Construire" << cuewright::kSousTitresSrt << QString::fromStdString(kBuilt)
                               << "Go OK Go";
        // The boxes at their start values give scale 1 and offset 0.
        QTest::newRow("Synchro") << kDuree << QString::fromUtf8(cuewright::kTitresDureeSrt)
                                 << QString::fromStdString(kBuilt) << "Go Go OK";
    }
    void goRunsItsCommand() {
        QFETCH(QString, button);
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QFETCH(QString, captions);
        Harness h;
        write_all_inputs(h);
        h.button(button)->click();
        QCOMPARE(QString::fromStdString(h.read(output.toStdString())), expected);
        QCOMPARE(go_captions(h.window), captions);
        // A run without anything to tell must stay silent: neither a failure nor a warning may be
        // recorded.
        QCOMPARE(h.feedback.messages.size(), std::size_t{0});
    }

    // A time line written short shows that Synchro re-timed it; the tail stays.
    void synchroAtStartMapsOntoItself() {
        Harness h;
        // The short fraction ",5" means half a second, so it is padded on the right to ",500" and
        // not read as 5 milliseconds.
        h.write(cuewright::kSousTitresSrt, "1\r\n0:00:01 --> 0:00:02,5 X1:40\r\nFirst line.\r\n");
        h.button(kDuree)->click();
        QCOMPARE(h.read(cuewright::kTitresDureeSrt),
                 std::string("1\r\n00:00:01,000 --> 00:00:02,500 X1:40\r\nFirst line.\r\n"));
        // The boxes start as 0 and 1 hour on both sides: the scale is 3600 / 3600 = 1 and the
        // offset 0 - 1 * 0 = 0. Both are kept as text, with no trailing decimals.
        QCOMPARE(h.window.state().Scale_Text, std::string("1"));
        QCOMPARE(h.window.state().Offset_Text, std::string("0"));
    }

    void failureReadsGoAgain_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("command");
        // The file whose absence the command reports. Build needs two files; with both absent, the
        // message must name the text file.
        QTest::addColumn<QString>("input");
        QTest::newRow("Format") << "Formatage"
                                << "Format" << cuewright::kSubtitleSrt;
        QTest::newRow("Build") << "Construire"
                               << "Build" << cuewright::kSubtitleTxt;
        QTest::newRow("Synchro") << kDuree << "Synchro" << cuewright::kSousTitresSrt;
    }
    void failureReadsGoAgain() {
        QFETCH(QString, button);
        QFETCH(QString, command);
        QFETCH(QString, input);
        Harness h;
        QPushButton* go = h.button(button);

        go->click();  // nothing in the folder yet
        QCOMPARE(go->text(), QString("Go"));
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        const Message& message = h.feedback.messages[0];
        QCOMPARE(message.kind, QString("failed"));
        QCOMPARE(message.command, command);
        // The message has to name both the file and its folder, since the folder can change
        // between clicks.
        QVERIFY2(message.text.contains(input), qPrintable(message.text));
        QVERIFY2(message.text.contains(QString::fromStdString(h.folder.path().string())),
                 qPrintable(message.text));

        write_all_inputs(h);  // the window went on: the same button now runs
        go->click();
        QCOMPARE(go->text(), QString("OK"));

        // Only the row's own input is removed. The outputs of the successful run stay in the
        // folder, and the button must not keep "OK" on their account.
        std::filesystem::remove(h.folder / input.toStdString());
        go->click();  // after a later failure "Go" again: nothing was done for what is there now
        QCOMPARE(go->text(), QString("Go"));
        // One message for each of the two failures; the successful run between them added none.
        QCOMPARE(h.feedback.messages.size(), std::size_t{2});
    }

    void buildWarnsAfterItsCaptionTurned() {
        Harness h;
        // Three text lines against two time lines: Build still writes its file and reports the
        // mismatch as a warning, not a failure.
        h.write(cuewright::kSubtitleTxt, kTexts + "Third line.\r\n");
        h.write(cuewright::kSubtitleDat, kTimes);
        h.button("Construire")->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("warned"));
        QCOMPARE(h.feedback.messages[0].command, QString("Build"));
        // These are the captions as they stood when the message was raised, not after the click. A
        // message box holds up its caller, so the caption has to turn first or the user would read
        // "Go" behind a box that says the command is done.
        QCOMPARE(h.feedback.messages[0].captions, QString("Go OK Go"));
    }

    // The box is named as the window labels it; nothing is written.
    void synchroRefusesABoxThatIsNotATime_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::newRow("Start_Real") << "Start_Real"
                                    << "Start Real";
        QTest::newRow("Start_File") << "Start_File"
                                    << "Start File";
        QTest::newRow("End_Real") << "End_Real"
                                  << "End Real";
        QTest::newRow("End_File") << "End_File"
                                  << "End File";
    }
    void synchroRefusesABoxThatIsNotATime() {
        QFETCH(QString, box);
        QFETCH(QString, label);
        Harness h;
        // Synchro's input is present, so the refusal can only come from the box.
        h.write(cuewright::kSousTitresSrt, kBuilt);
        // The dash and the accented letter are outside ASCII, so the message has to quote the
        // user's text without damaging it.
        h.box(box)->setText(QString::fromUtf8("8.3 s \u2013 d\u00e9but"));
        h.button(kDuree)->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        const Message& message = h.feedback.messages[0];
        QCOMPARE(message.kind, QString("failed"));
        QCOMPARE(message.command, QString("Synchro"));
        QVERIFY2(message.text.startsWith(label +
                                         QString::fromUtf8(" is not a time: \"8.3 s \u2013 d\u00e9but\". ")),
                 qPrintable(message.text));
        // The message also shows a time in the accepted form, so the user can see what to type.
        QVERIFY2(message.text.contains("00:01:02,500"), qPrintable(message.text));
        QCOMPARE(go_captions(h.window), QString("Go Go Go"));
        // The boxes are checked before any output is created: a refusal leaves no empty or partial
        // file behind.
        QVERIFY(!std::filesystem::exists(h.folder / cuewright::kTitresDureeSrt));
    }

    void synchroWarnsOfClampedTimesAfterItsCaptionTurned() {
        Harness h;
        h.write(cuewright::kSousTitresSrt, kBuilt);
        // Both spans are one hour, so the scale is 1 and the offset 0 - 2 = -2 seconds. The times
        // 1, 2.5, 3 and 4 become -1, 0.5, 1 and 2; only the first falls below zero and is written
        // as 00:00:00,000.
        h.box("Start_Real")->setText("0:00:00");
        h.box("Start_File")->setText("0:00:02");
        h.box("End_Real")->setText("1:00:00");
        h.box("End_File")->setText("1:00:02");
        h.button(kDuree)->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        const Message& message = h.feedback.messages[0];
        QCOMPARE(message.kind, QString("warned"));
        QCOMPARE(message.command, QString("Synchro"));
        QCOMPARE(message.captions, QString("Go Go OK"));
        QCOMPARE(message.text,
                 QString::fromUtf8("1 re-timed time lies outside 00:00:00,000 to 99:59:59,999 and was "
                                   "written in titres-durée.srt as the nearer of the two; it comes "
                                   "from line 2 of sous-titres.srt. If that subtitle should show, "
                                   "check the four sync times."));
        // The first 34 characters are the number with its line end (3), the time line (29) and its
        // line end (2).
        QCOMPARE(h.read(cuewright::kTitresDureeSrt).substr(0, 34),
                 std::string("1\r\n00:00:00,000 --> 00:00:00,500\r\n"));
    }

    void resetRestoresStartValues() {
        Harness h;
        h.format(subtitle_file(3));
        h.button("Construire")->click();
        // Moving one box away from what Format left makes the scale differ from 1, so that its
        // return to "1" below can be seen.
        h.box("End_Real")->setText("00:00:07,000");
        h.button(kDuree)->click();
        h.browse_to(2);
        QCOMPARE(go_captions(h.window), QString("OK OK OK"));
        // A reference to the window's live state, read again after the reset; the two lists below
        // are copies taken before it for comparison.
        const cuewright::WorkState& state = h.window.state();
        QCOMPARE(state.Scale_Text, std::string("1.25"));
        const std::vector<std::string> times = entries_of(state.Time_Table);
        const std::vector<std::string> texts = entries_of(state.Text_Table);

        h.button(kReinit)->click();

        // All three captions go back to "Go", although the files the commands wrote are not
        // touched by this test's reset.
        QCOMPARE(go_captions(h.window), QString("Go Go Go"));
        QCOMPARE(h.text("Start_Real"), QString("00:00:00,000"));
        QCOMPARE(h.text("Start_File"), QString("00:00:00,000"));
        QCOMPARE(h.text("End_Real"), QString("01:00:00,000"));
        QCOMPARE(h.text("End_File"), QString("01:00:00,000"));
        QCOMPARE(state.Scale_Text, std::string("1"));
        QCOMPARE(state.Offset_Text, std::string("0"));
        // What the reset keeps: the tables and the browser; the two indices
        // go with the boxes they stood for.
        QVERIFY(entries_of(state.Time_Table) == times && entries_of(state.Text_Table) == texts);
        QCOMPARE(h.scroll()->minimum(), 1);
        QCOMPARE(h.scroll()->maximum(), 3);
        QCOMPARE(h.scroll()->value(), 2);
        QCOMPARE(h.caption("subtxt"), QString("2 - Line 2"));
        QCOMPARE(h.caption("Label4"), QString(""));
        QCOMPARE(h.caption("Label5"), QString(""));
        // With no earlier choice, End takes any subtitle, Start then one before it.
        h.button("Command2")->click();
        h.browse_to(1);
        h.button("Command1")->click();
        QCOMPARE(h.feedback.beeps, 0);
        // End was clicked with the browser at 2 and Start with it at 1, so Label4 carries the
        // Start index and Label5 the End index.
        QCOMPARE(h.caption("Label4"), QString("1"));
        QCOMPARE(h.caption("Label5"), QString("2"));
    }

    // A refused command reads "Go" again, and the box its message names
    // takes the focus.
    void refusedSynchroReadsGoAndFocusesTheNamedBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Start Real") << "Start_Real"
                                    << "noon"
                                    << "Start_Real";
        QTest::newRow("Start File") << "Start_File"
                                    << "x"
                                    << "Start_File";
        QTest::newRow("End Real") << "End_Real"
                                  << "1:00:00:00"
                                  << "End_Real";
        QTest::newRow("End File") << "End_File"
                                  << ""
                                  << "End_File";
        QTest::newRow("seconds beyond 59") << "Start_File"
                                           << "0:00:99"
                                           << "Start_File";
        QTest::newRow("only blanks") << "End_Real"
                                     << "   "
                                     << "End_Real";
        // The text is a well-formed time, so the fault lies between two boxes. With no single box
        // to point at, an empty third column asks that the focus stay where the test put it.
        QTest::newRow("two boxes named") << "End_File"
                                         << "00:00:00,000"
                                         << "";
    }
    void refusedSynchroReadsGoAndFocusesTheNamedBox() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, focused);
        Harness h;
        h.format(subtitle_file(3));
        h.button("Construire")->click();
        // Synchro succeeds once before the bad text goes in. Its caption therefore has an "OK" to
        // lose, and the single message counted later must come from the refusal.
        h.button(kDuree)->click();
        QCOMPARE(go_captions(h.window), QString("OK OK OK"));
        // The focus starts on a button that no message names, which makes both outcomes visible:
        // moved to the named box, or left alone.
        h.button("Formatage")->setFocus();
        h.box(box)->setText(text);
        h.button(kDuree)->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("failed"));
        QCOMPARE(go_captions(h.window), QString("OK OK Go"));
        // The window is not shown here, so the question goes to the window, which remembers its
        // focus child without being active. QApplication::focusWidget() would give null.
        QCOMPARE(h.window.focusWidget()->objectName(), focused.isEmpty() ? QString("Formatage") : focused);
    }

    // Every Format starts clean: without a reset, a second file replaces the
    // first in the tables and the browser.
    void secondFormatWithoutResetShowsOnlyTheSecondFile() {
        Harness h;
        h.format(subtitle_file(3));
        // The second file is shorter than the first, so a leftover third entry would show in the
        // table, in the text file or in the scroll bar's maximum.
        h.format(subtitle_file({{time_line_of(7), "Other 1"}, {time_line_of(8), "Other 2"}}));
        QCOMPARE(entries_of(h.window.state().Text_Table), (std::vector<std::string>{"Other 1", "Other 2"}));
        QCOMPARE(h.read(cuewright::kSubtitleTxt), std::string("Other 1\r\nOther 2\r\n"));
        QCOMPARE(h.scroll()->maximum(), 2);
        // Loading a file puts the browser on its first subtitle.
        QCOMPARE(h.caption("subtxt"), QString("1 - Other 1"));
        h.browse_to(2);
        QCOMPARE(h.caption("subtxt"), QString("2 - Other 2"));
    }

    // A file with no subtitle to write is a failure: the earlier outputs,
    // the browser and the choices stay as they were.
    void formatWithNoSubtitleFails_data() {
        QTest::addColumn<QString>("srt");
        QTest::addColumn<QString>("message");
        QTest::newRow("text only") << "just text\r\n"
                                   << "No subtitle was found in subtitle.srt in ";
        QTest::newRow("empty") << ""
                               << "No subtitle was found in subtitle.srt in ";
        // Here a time line is found but nothing follows it, and the message says so: "with text"
        // tells the user that the timing was read and the words are what is lacking.
        QTest::newRow("no text") << "1\r\n00:00:01,000 --> 00:00:02,000\r\n\r\n"
                                 << "No subtitle with text was found in subtitle.srt in ";
    }
    void formatWithNoSubtitleFails() {
        QFETCH(QString, srt);
        QFETCH(QString, message);
        Harness h;
        h.format(subtitle_file(3));
        // Position 2 is neither the first nor the last of three, so a browser that went back to
        // either end would be noticed.
        h.browse_to(2);
        const std::string txt = h.read(cuewright::kSubtitleTxt);
        const std::string dat = h.read(cuewright::kSubtitleDat);
        const QStringList shown{h.caption("subtxt"), h.caption("Label4"), h.caption("Label5"),
                                h.text("Start_File"), h.text("End_File")};
        h.format(srt.toStdString());
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("failed"));
        QCOMPARE(h.feedback.messages[0].command, QString("Format"));
        QVERIFY2(h.feedback.messages[0].text.startsWith(message), qPrintable(h.feedback.messages[0].text));
        // Format loses its "OK" even though the earlier outputs are still there: the caption
        // speaks of the latest run, not of the files.
        QCOMPARE(go_captions(h.window), QString("Go Go Go"));
        QCOMPARE(h.read(cuewright::kSubtitleTxt), txt);
        QCOMPARE(h.read(cuewright::kSubtitleDat), dat);
        QCOMPARE(h.scroll()->maximum(), 3);
        QCOMPARE(h.scroll()->value(), 2);
        QCOMPARE((QStringList{h.caption("subtxt"), h.caption("Label4"), h.caption("Label5"),
                              h.text("Start_File"), h.text("End_File")}),
                 shown);
    }

    // A real file: a subtitle without its number, one whose time line was
    // lost and one with a French arrow. The broken entry is told in the
    // notice box and left out; the browser and the choices take the others.
    void formatOfARealFileTellsTheBrokenEntryAndBrowsesTheRest() {
        Harness h;
        h.format("00:00:01,000 --> 00:00:02,000\r\nOne.\r\n\r\n2\r\nTwo lost its time.\r\n\r\n3\r\n"
                 "00:00:05,000 - > 00:00:06,000\r\nThree.\r\n");
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("warned"));
        QCOMPARE(h.feedback.messages[0].command, QString("Format"));
        const QString told =
            "1 entry without a time line was left out, beginning at line 4 of subtitle.srt in ";
        QVERIFY2(h.feedback.messages[0].text.startsWith(told), qPrintable(h.feedback.messages[0].text));
        QCOMPARE(h.read(cuewright::kSubtitleTxt), std::string("One.\r\nThree.\r\n"));
        // The browser counts the subtitles that were kept, so the entry numbered 3 in the file
        // becomes the second here.
        QCOMPARE(h.scroll()->maximum(), 2);
        // Both File boxes take start times: Start File that of the first subtitle kept, End File
        // that of the last, 00:00:05,000 and not its end at 6 seconds.
        QCOMPARE((QStringList{h.caption("subtxt"), h.text("Start_File"), h.text("End_File")}),
                 (QStringList{"1 - One.", "00:00:01,000", "00:00:05,000"}));
    }

    // A notice names its folder as a failure does, as the file system names
    // it, even when the name is not UTF-8 (the words around it are).
    void noticeNamesTheFolderAsTheFileSystemDoes() {
        Harness h;
        // The byte E9 on its own is not valid UTF-8, while the notice around the name is, so the
        // two have to be converted separately before they are joined.
        std::filesystem::path folder = h.folder.path() / "caf\xE9";
        std::filesystem::create_directory(folder);
        h.lookup = [&folder] { return folder; };
        // The file goes straight into the new folder, which the changed lookup returns at the
        // click. Its second entry has a time line but no text, which gives Format one subtitle to
        // keep and one to tell about.
        write_file(folder / "subtitle.srt",
                   subtitle_file({{time_line_of(1), "Line 1"}}) + "2\r\n" + time_line_of(2) + "\r\n");
        h.button("Formatage")->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("warned"));
        // Only the folder goes through path_text. The text after it is part of the expectation as
        // well, so the name must end cleanly where the sentence goes on.
        const QString named =
            "1 subtitle without text was left out, the first being subtitle 2 of subtitle.srt in " +
            cuewright::path_text(folder.string()) + ". Give each";
        QVERIFY2(h.feedback.messages[0].text.startsWith(named), qPrintable(h.feedback.messages[0].text));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
