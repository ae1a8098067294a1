// The window with a real mpv, started by the window or reached at a socket:
// Ctrl+1 and Ctrl+2 take its position, browsing seeks it, a player that is
// gone is said to be, and only the player the window started ends with it.

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <signal.h>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>

#include "window_harness.h"

using namespace cuewright::testing;

namespace {

void show_active(Harness& h) {
    h.window.show();
    if (!QTest::qWaitForWindowActive(&h.window)) qFatal("the window did not become active");
}

void press(Harness& h, Qt::Key key) {
    QTest::keyClick(&h.window, key, Qt::ControlModifier);
}

// The mpv processes this test started, itself or through a window, that
// have not ended.
std::vector<int> mpv_children() {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...
        const auto close = line.rfind(')');
        if (close == std::string::npos ||
            line.substr(line.find('(') + 1, close - line.find('(') - 1) != "mpv")
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == QCoreApplication::applicationPid() && state != 'Z') found.push_back(std::stoi(line));
    }
    return found;
}

// Presses Ctrl+1 until the player answers with a position; false when it
// says anything but that it is still starting or opening the film.
bool wait_for_player(Harness& h) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        h.feedback.messages.clear();
        press(h, Qt::Key_1);
        if (h.feedback.messages.empty()) return true;
        const QString& why = h.feedback.messages.back().text;
        if (!why.contains("still starting") && !why.contains("no film open yet")) return false;
        QTest::qWait(50);
    }
    return false;
}

// The text `key` writes into `box`: the player reports a seek's target once
// it has taken the seek in, a moment after it answered it.
QString taken(Harness& h, Qt::Key key, const QString& box) {
    press(h, key);
    return h.text(box);
}

QString last_message(const Harness& h) {
    return h.feedback.messages.empty() ? QString() : h.feedback.messages.back().text;
}

}  // namespace

class WindowPlayerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> media_;
    QString film_;

    // mpv at `socket` on the test's film, started by the test as a user would.
    std::unique_ptr<QProcess> user_player(const QString& socket) {
        auto mpv = std::make_unique<QProcess>();
        mpv->start("mpv", {"--vo=null", "--ao=null", "--pause", "--keep-open=yes", "--no-terminal",
                           "--input-ipc-server=" + socket, film_});
        if (!mpv->waitForStarted()) qFatal("mpv did not start");
        for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i) QTest::qWait(25);
        return mpv;
    }

private slots:
    void playerTimecode_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("timecode");
        QTest::newRow("start") << 0.0 << "00:00:00,000";
        QTest::newRow("half a millisecond rounds up") << 0.0625 << "00:00:00,063";
        QTest::newRow("every field") << 3725.25 << "01:02:05,250";
        QTest::newRow("rounding carries into the hours") << 7199.9996 << "02:00:00,000";
        QTest::newRow("before the start") << -1.0 << "00:00:00,000";
        QTest::newRow("beyond 100 hours") << 400000.0 << "99:59:59,999";
    }
    void playerTimecode() {
        QFETCH(double, seconds);
        QFETCH(QString, timecode);
        QCOMPARE(cuewright::player_timecode(seconds), timecode);
    }

    void initTestCase() {
        media_ = std::make_unique<TempFolder>();
        // The player the window starts finds its configuration here: no
        // picture, no sound.
        write_file(*media_ / "mpv.conf", "vo=null\nao=null\n");
        qputenv("MPV_HOME", QByteArray::fromStdString(media_->path().string()));
        film_ = QString::fromStdString((*media_ / "film.mkv").string());
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=gray:s=64x48:r=25:d=20",
                                "-f", "lavfi", "-i", "sine=f=440:sample_rate=16000:d=20", "-c:v", "mpeg4",
                                "-c:a", "flac", film_});
        QVERIFY(ffmpeg.waitForFinished(30000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }

    // Reached at its socket: the position goes into the Real boxes, browsing
    // and Start and End seek it, and the window leaves it running. Once the
    // socket is gone, a message, the boxes as they were, and no player.
    void playerAtASocket() {
        TempFolder sockets;
        const QString socket = QString::fromStdString((sockets / "mpv-socket").string());
        auto mpv = user_player(socket);
        {
            Harness h;
            h.window.attach_player(socket);
            show_active(h);
            QVERIFY2(wait_for_player(h), qPrintable(last_message(h)));
            h.format(subtitle_file(5));
            QTRY_COMPARE(taken(h, Qt::Key_1, "Start_Real"), "00:00:02,000");  // Format took subtitle 1 last
            h.browse_to(3);
            QTRY_COMPARE(taken(h, Qt::Key_2, "End_Real"), "00:00:06,000");
            h.browse_to(4);
            h.button("Command2")->click();
            QCOMPARE(h.text("End_File"), "00:00:08,000");
            QTRY_COMPARE(taken(h, Qt::Key_1, "Start_Real"), "00:00:08,000");
            // The Real boxes' menu takes the time too; the File boxes' has no such entry.
            with_context_menu(h.box("End_Real"), [](QMenu& menu) {
                QVERIFY(action_named(menu, "Open the film in the player\u2026") != nullptr);
                QVERIFY(action_named(menu, "Sync points from the film's speech\u2026") != nullptr);
                action_named(menu, "Real time from the player")->trigger();
            });
            QCOMPARE(h.text("End_Real"), "00:00:08,000");
            with_context_menu(h.box("Start_File"), [](QMenu& menu) {
                QVERIFY(action_named(menu, "Real time from the player") == nullptr);
            });
            QVERIFY(h.feedback.messages.empty());
        }
        QTest::qWait(100);
        QCOMPARE(mpv->state(), QProcess::Running);

        Harness h;
        h.window.attach_player(socket);
        show_active(h);
        QVERIFY2(wait_for_player(h), qPrintable(last_message(h)));
        mpv->kill();
        QVERIFY(mpv->waitForFinished());
        h.box("Start_Real")->setText("00:00:09,000");
        press(h, Qt::Key_1);
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].command, "Player");
        QVERIFY2(last_message(h).contains(socket), qPrintable(last_message(h)));
        press(h, Qt::Key_2);
        QVERIFY2(last_message(h).startsWith("No player is open."), qPrintable(last_message(h)));
        QCOMPARE(h.text("Start_Real"), "00:00:09,000");
        QCOMPARE(h.text("End_Real"), "01:00:00,000");
    }

    // Ctrl+O asks in the working folder's parent and starts mpv on the
    // film, paused, which browsing seeks; closing the window ends it.
    void playerStartedByCtrlO() {
        {
            Harness h;
            h.feedback.chosen_file = film_;
            h.format(subtitle_file(5));
            show_active(h);
            press(h, Qt::Key_O);
            QCOMPARE(h.feedback.dialog_folders.size(), std::size_t{1});
            QCOMPARE(h.feedback.dialog_folders[0].toStdString(), h.folder.path().parent_path().string());
            QVERIFY2(wait_for_player(h), qPrintable(last_message(h)));
            QCOMPARE(h.text("Start_Real"), "00:00:00,000");
            QCOMPARE(mpv_children().size(), std::size_t{1});
            h.browse_to(5);
            QTRY_COMPARE(taken(h, Qt::Key_2, "End_Real"), "00:00:10,000");
            QVERIFY(h.feedback.messages.empty());
        }
        QVERIFY(mpv_children().empty());
    }

    // A film dropped on the window opens as Ctrl+O does; the player closed
    // by the user is said to be closed.
    void droppedFilmAndClosedPlayer() {
        Harness h;
        h.format(subtitle_file(5));
        show_active(h);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(film_)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window, &drop);
        QVERIFY2(wait_for_player(h), qPrintable(last_message(h)));
        h.browse_to(2);
        QTRY_COMPARE(taken(h, Qt::Key_1, "Start_Real"), "00:00:04,000");
        const auto children = mpv_children();
        QCOMPARE(children.size(), std::size_t{1});
        ::kill(children[0], SIGTERM);
        QTRY_VERIFY(mpv_children().empty());
        h.browse_to(3);
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QVERIFY2(last_message(h).startsWith("The player was closed."), qPrintable(last_message(h)));
        h.browse_to(4);
        press(h, Qt::Key_1);
        QCOMPARE(h.feedback.messages.size(), std::size_t{2});
        QVERIFY2(last_message(h).startsWith("No player is open."), qPrintable(last_message(h)));
        QCOMPARE(h.text("Start_Real"), "00:00:04,000");
    }

    // A player that takes the connection and never answers, or no mpv at
    // all: a message within a second, nothing changed.
    void noAnswerAndNoMpv() {
        TempFolder sockets;
        QLocalServer silent;
        QVERIFY(silent.listen(QString::fromStdString((sockets / "silent").string())));
        Harness h;
        h.window.attach_player(silent.fullServerName());
        show_active(h);
        QElapsedTimer clock;
        clock.start();
        press(h, Qt::Key_1);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY2(last_message(h).contains("did not answer"), qPrintable(last_message(h)));
        QCOMPARE(h.text("Start_Real"), "00:00:00,000");

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(sockets.path().string()));
        h.feedback.chosen_file = film_;
        press(h, Qt::Key_O);
        qputenv("PATH", path);
        QVERIFY2(last_message(h).startsWith("The player mpv could not be started"),
                 qPrintable(last_message(h)));
        QVERIFY(mpv_children().empty());
        h.feedback.chosen_file.clear();
        press(h, Qt::Key_O);
        QCOMPARE(h.feedback.messages.size(), std::size_t{2});
    }
};

QTEST_MAIN(WindowPlayerTest)
#include "window_player_test.moc"
