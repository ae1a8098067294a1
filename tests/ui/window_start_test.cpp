// The window opening on the work its folder holds: the pair an earlier Format
// left fills the browser as after that Format, and writes nothing; a later
// Format keeps a translation it replaces and says so.

#include <filesystem>
#include <memory>

#include "ui/file_text.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

const std::string kTranslation = "Un.\r\nDeux.\r\nTrois.\r\n";

std::string times_of(int n) {
    std::string times;
    for (int i = 1; i <= n; ++i) times += time_line_of(i) + "\r\n";
    return times;
}

// A window made after the test has put its files in the folder.
struct Opened {
    TempFolder folder;
    RecordingFeedback feedback;
    std::unique_ptr<cuewright::MainWindow> window;

    void open() {
        window = std::make_unique<cuewright::MainWindow>(feedback, [this] { return folder.path(); });
    }
    void write(const std::string& name, const std::string& bytes) const { write_file(folder / name, bytes); }
    QString caption(const QString& name) const { return control<QLabel>(*window, name)->text(); }
    QString text(const QString& name) const { return control<QLineEdit>(*window, name)->text(); }
    QScrollBar* scroll() const { return control<QScrollBar>(*window, "Scroll"); }
    QString range() const {
        return QString("%1 %2 %3").arg(scroll()->minimum()).arg(scroll()->maximum()).arg(scroll()->value());
    }
};

class WindowStartTest : public QObject {
    Q_OBJECT

private slots:
    // A translated pair: the browser on subtitle 1 of 3, the last and the
    // first taken as sync points, the captions still "Go", nothing said.
    void opensOnThePairInTheFolder() {
        Opened o;
        o.write("subtitle.txt", kTranslation);
        o.write("subtitle.dat", times_of(3));
        const std::string before = folder_state(o.folder.path());
        o.open();
        QCOMPARE(o.range(), QString("1 3 1"));
        QCOMPARE(o.caption("subtxt"), QString("1 - Un."));
        QCOMPARE(o.caption("Label4"), QString("1"));
        QCOMPARE(o.caption("Label5"), QString("3"));
        QCOMPARE(o.text("Start_File"), QString::fromStdString(start_of(1)));
        QCOMPARE(o.text("Start_Real"), QString::fromStdString(start_of(1)));
        QCOMPARE(o.text("End_File"), QString::fromStdString(start_of(3)));
        QCOMPARE(o.text("End_Real"), QString::fromStdString(start_of(3)));
        QCOMPARE(go_captions(*o.window), QString("Go Go Go"));
        QCOMPARE(o.feedback.beeps, 0);
        QCOMPARE(o.feedback.messages.size(), std::size_t{0});
        QCOMPARE(folder_state(o.folder.path()), before);

        o.scroll()->setValue(2);
        QCOMPARE(o.caption("subtxt"), QString("2 - Deux."));
    }

    // One subtitle: the End choice is taken, the Start one left without a
    // beep or a word, since nobody asked for it.
    void opensOnAPairOfOneSubtitleWithoutABeep() {
        Opened o;
        o.write("subtitle.txt", "Seul.\r\n");
        o.write("subtitle.dat", times_of(1));
        o.open();
        QCOMPARE(o.range(), QString("1 1 1"));
        QCOMPARE(o.caption("subtxt"), QString("1 - Seul."));
        QCOMPARE(o.caption("Label4"), QString());
        QCOMPARE(o.caption("Label5"), QString("1"));
        QCOMPARE(o.text("Start_File"), QString("00:00:00,000"));
        QCOMPARE(o.text("End_File"), QString::fromStdString(start_of(1)));
        QCOMPARE(o.feedback.beeps, 0);
        QCOMPARE(o.feedback.refusals.size(), std::size_t{0});
        QCOMPARE(o.feedback.messages.size(), std::size_t{0});
    }

    // Anything but a whole pair: the window starts as it always did, silently.
    void startsAsAlwaysWithoutAWholePair_data() {
        QTest::addColumn<QString>("texts");  // "-" for no file
        QTest::addColumn<QString>("times");
        QTest::newRow("no pair") << "-"
                                 << "-";
        QTest::newRow("no subtitle.dat") << QString::fromStdString(kTranslation) << "-";
        QTest::newRow("no subtitle.txt") << "-" << QString::fromStdString(times_of(3));
        QTest::newRow("a line more in subtitle.txt")
            << QString::fromStdString(kTranslation + "Quatre.\r\n") << QString::fromStdString(times_of(3));
        QTest::newRow("a line more in subtitle.dat")
            << QString::fromStdString(kTranslation) << QString::fromStdString(times_of(4));
        QTest::newRow("both empty") << ""
                                    << "";
    }
    void startsAsAlwaysWithoutAWholePair() {
        QFETCH(QString, texts);
        QFETCH(QString, times);
        Opened o;
        if (texts != "-") o.write("subtitle.txt", texts.toStdString());
        if (times != "-") o.write("subtitle.dat", times.toStdString());
        const std::string before = folder_state(o.folder.path());
        o.open();
        QCOMPARE(o.range(), QString("0 32767 0"));
        QCOMPARE(o.caption("subtxt"), QString());
        QCOMPARE(o.caption("Label4"), QString());
        QCOMPARE(o.caption("Label5"), QString());
        QCOMPARE(o.text("Start_Real"), QString("00:00:00,000"));
        QCOMPARE(o.text("End_File"), QString("01:00:00,000"));
        QCOMPARE(o.feedback.beeps, 0);
        QCOMPARE(o.feedback.messages.size(), std::size_t{0});
        QCOMPARE(folder_state(o.folder.path()), before);
    }

    // Texts in a single-byte encoding read as after a Format of them.
    void showsTheTextsInTheEncodingFormatWouldTell() {
        const std::string texts = "Caf\xE9 cr\xE8me et th\xE9 \xE0 la menthe.\r\nD\xE9j\xE0 l\xE0.\r\n";
        Harness formatted;
        formatted.format(subtitle_file({{time_line_of(1), "Caf\xE9 cr\xE8me et th\xE9 \xE0 la menthe."},
                                        {time_line_of(2), "D\xE9j\xE0 l\xE0."}}));
        QCOMPARE(formatted.read("subtitle.txt"), texts);
        Opened o;
        o.write("subtitle.txt", texts);
        o.write("subtitle.dat", times_of(2));
        o.open();
        QCOMPARE(o.caption("subtxt"), formatted.caption("subtxt"));
        QVERIFY2(o.caption("subtxt").contains(QString::fromUtf8("Caf\u00e9")),
                 qPrintable(o.caption("subtxt")));
    }

    // A later Format replaces what the window opened on, keeps the
    // translation it replaces as subtitle.txt~ and tells it in the
    // information box of a warning.
    void aFormatReplacesItAndKeepsTheTranslation() {
        Opened o;
        o.write("subtitle.srt", subtitle_file(2));
        o.write("subtitle.txt", kTranslation);
        o.write("subtitle.dat", times_of(3));
        o.open();
        control<QPushButton>(*o.window, "Formatage")->click();
        QCOMPARE(o.range(), QString("1 2 1"));
        QCOMPARE(o.caption("subtxt"), QString("1 - Line 1"));
        QCOMPARE(o.caption("Label4"), QString("1"));
        QCOMPARE(o.caption("Label5"), QString("2"));
        QCOMPARE(read_file(o.folder / "subtitle.txt~"), kTranslation);
        QCOMPARE(o.feedback.messages.size(), std::size_t{1});
        const Message& told = o.feedback.messages[0];
        QCOMPARE(told.kind, QString("warned"));
        QCOMPARE(told.command, QString("Format"));
        QCOMPARE(told.captions, QString("OK Go Go"));
        QCOMPARE(told.text,
                 "The subtitle.txt in " + cuewright::path_text(o.folder.path().string()) +
                     " held other text than Format wrote (a translation, perhaps); it was kept as "
                     "subtitle.txt~ in the same folder. Rename it back to subtitle.txt to go on with it.");

        // The same Format again finds its own texts: no copy, nothing said.
        control<QPushButton>(*o.window, "Formatage")->click();
        QCOMPARE(o.feedback.messages.size(), std::size_t{1});
        QCOMPARE(read_file(o.folder / "subtitle.txt~"), kTranslation);
    }

    // A Format that fails after the window opened on a pair: the tables are
    // read back from the files it left, so the browser goes on with the
    // subtitles they hold; as it was when they are the ones it opened on,
    // set up anew when they changed meanwhile, empty when they are gone.
    void aFailedFormatBrowsesWhatThePairHolds_data() {
        QTest::addColumn<QString>("texts");  // what subtitle.txt holds when Format runs, "-" for none
        QTest::addColumn<int>("count");      // the subtitle.dat written with it
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("shown");  // subtxt, Label4, Label5, Start_File, End_File
        const QString first = QString::fromStdString(start_of(1));
        QTest::newRow("the pair it opened on")
            << QString::fromStdString(kTranslation) << 3 << "1 3 2"
            << QStringList{"2 - Deux.", "1", "3", first, QString::fromStdString(start_of(3))};
        QTest::newRow("a pair changed since")
            << "Eins.\r\nZwei.\r\n"
            << 2 << "1 2 1" << QStringList{"1 - Eins.", "1", "2", first, QString::fromStdString(start_of(2))};
        QTest::newRow("the pair gone")
            << "-" << 3 << "0 0 0" << QStringList{"", "", "", first, QString::fromStdString(start_of(3))};
    }
    void aFailedFormatBrowsesWhatThePairHolds() {
        QFETCH(QString, texts);
        QFETCH(int, count);
        QFETCH(QString, range);
        QFETCH(QStringList, shown);
        Opened o;
        o.write("subtitle.srt", "just text\r\n");
        o.write("subtitle.txt", kTranslation);
        o.write("subtitle.dat", times_of(3));
        o.open();
        o.scroll()->setValue(2);
        if (texts == "-") {
            std::filesystem::remove(o.folder / "subtitle.txt");
        } else {
            o.write("subtitle.txt", texts.toStdString());
            o.write("subtitle.dat", times_of(count));
        }
        control<QPushButton>(*o.window, "Formatage")->click();
        QCOMPARE(o.feedback.messages.size(), std::size_t{1});
        QCOMPARE(o.feedback.messages[0].kind, QString("failed"));
        QCOMPARE(o.range(), range);
        QCOMPARE((QStringList{o.caption("subtxt"), o.caption("Label4"), o.caption("Label5"),
                              o.text("Start_File"), o.text("End_File")}),
                 shown);
        QCOMPARE(o.feedback.beeps, 0);
        QCOMPARE(o.window->state().Time_Table.count(),
                 static_cast<std::size_t>(range.section(' ', 1, 1).toInt()));
    }
};

}  // namespace

QTEST_MAIN(WindowStartTest)
#include "window_start_test.moc"
