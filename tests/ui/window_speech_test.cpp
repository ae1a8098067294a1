// Ctrl+L in the window: the sync points proposed from a film's speech fill
// the boxes and the index labels and the summary is shown; Cancel and a
// refusal change nothing; Synchro is never run.

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <cstdlib>

#include "core/files/file_names.h"
#include "core/time/timecode.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

void show_active(Harness& h) {
    h.window.show();
    if (!QTest::qWaitForWindowActive(&h.window)) qFatal("the window did not become active");
}

// Subtitle i of sous-titres.srt starts at about 3 + 5i s in the file, not
// evenly, so that no shift by a line fits as well; its words are spoken
// two seconds later in the film.
constexpr int kCount = 14;
constexpr double kOffset = 2.0;
const char* const kLines[] = {"Good morning my friend",    "Where have you been",
                              "I was at the river",        "Did you find the old house",
                              "No it burned down",         "That is a pity",
                              "Let us have some coffee",   "I know a little shop",
                              "Is it still open",          "They never close at night",
                              "Then we should go now",     "Take your coat with you",
                              "It is cold in the evening", "Good night and sleep well"};

double file_start(int i) {
    return 3.0 + 5.0 * i + (i * i % 7) * 0.4;
}

std::string sous_titres() {
    std::vector<Cue> cues;
    for (int i = 0; i < kCount; ++i) {
        const int ms = int(file_start(i) * 1000);
        cues.push_back({timecode(ms) + " --> " + timecode(ms + 2500), kLines[i]});
    }
    return subtitle_file(cues);
}

double seconds_of(const QString& text) {
    return double(*cuewright::read_timecode(text.toStdString()));
}

}  // namespace

class WindowSpeechTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> media_;
    QString film_, tones_;

private slots:
    void initTestCase() {
        media_ = std::make_unique<TempFolder>();
        std::string plan;
        for (int i = 0; i < kCount; ++i)
            plan += std::to_string(file_start(i) + kOffset) + " " + kLines[i] + "\n";
        write_file(*media_ / "plan", plan);
        film_ = QString::fromStdString((*media_ / "film.mkv").string());
        tones_ = QString::fromStdString((*media_ / "tones.mkv").string());
        const std::string make = "bash '" CUEWRIGHT_SPEECH_TESTS "/make_film.sh' '" +
                                 (*media_ / "plan").string() + "' 78 '" + film_.toStdString() + "'";
        QCOMPARE(std::system(make.c_str()), 0);
        const std::string tones = "ffmpeg -v error -y -f lavfi -i sine=f=220:d=78 -c:a aac '" +
                                  tones_.toStdString() + "' </dev/null";
        QCOMPARE(std::system(tones.c_str()), 0);
    }

    void ctrlLFillsTheBoxesAndTellsTheSummary() {
        Harness h;
        h.write(cuewright::kSousTitresSrt, sous_titres());
        h.feedback.chosen_file = film_;
        show_active(h);
        QTest::keyClick(&h.window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(h.feedback.dialog_folders.size(), std::size_t{1});
        QCOMPARE(h.feedback.dialog_folders[0].toStdString(), h.folder.path().parent_path().string());
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, "done");
        QVERIFY2(h.feedback.messages[0].text.startsWith("Matched "), qPrintable(h.feedback.messages[0].text));
        // The points: two subtitles as written, their real times two seconds on.
        const int first = h.caption("Label4").toInt(), last = h.caption("Label5").toInt();
        QVERIFY(first >= 1 && first < last && last <= kCount);
        QCOMPARE(h.text("Start_File").toStdString(), timecode(int(file_start(first - 1) * 1000)));
        QCOMPARE(h.text("End_File").toStdString(), timecode(int(file_start(last - 1) * 1000)));
        QVERIFY(std::abs(seconds_of(h.text("Start_Real")) - file_start(first - 1) - kOffset) < 0.2);
        QVERIFY(std::abs(seconds_of(h.text("End_Real")) - file_start(last - 1) - kOffset) < 0.2);
        QVERIFY(!std::filesystem::exists(h.folder / cuewright::kTitresDureeSrt));
        QCOMPARE(go_captions(h.window), "Go Go Go");
    }

    // Cancel while the film is read, and a film without speech: the boxes
    // and labels as they were.
    void cancelAndRefusalChangeNothing() {
        Harness h;
        h.write(cuewright::kSousTitresSrt, sous_titres());
        show_active(h);
        const auto unchanged = [&h] {
            return h.text("Start_Real") == "00:00:00,000" && h.text("End_Real") == "01:00:00,000" &&
                   h.text("Start_File") == "00:00:00,000" && h.caption("Label4").isEmpty();
        };
        h.feedback.chosen_file = film_;
        QTimer::singleShot(0, [&h] {
            auto* progress = h.window.findChild<QProgressDialog*>("SpeechProgress");
            if (progress == nullptr) qFatal("no progress dialog");
            progress->cancel();
        });
        QTest::keyClick(&h.window, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(unchanged());
        QCOMPARE(h.feedback.messages.size(), std::size_t{0});

        h.feedback.chosen_file = tones_;
        h.window.activateWindow();  // from the closed progress dialog
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        QTest::keyClick(&h.window, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(unchanged());
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, "failed");
        QVERIFY2(h.feedback.messages[0].text.contains("tones.mkv does not match the subtitles"),
                 qPrintable(h.feedback.messages[0].text));
    }
};

QTEST_MAIN(WindowSpeechTest)
#include "window_speech_test.moc"
