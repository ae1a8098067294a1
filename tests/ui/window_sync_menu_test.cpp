// The sync boxes' context menu: the standard edit actions kept, sync points
// found from a subtitle in time with the film (also Ctrl+R), the frame rate
// conversions filling the four boxes, and Synchro's tooltip naming the map it
// applied.

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "commands/points.h"
#include "matching_pairs.h"
#include "ui/file_text.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

const QStringList kBoxes = {"Start_Real", "Start_File", "End_Real", "End_File"};

// Shortcuts reach only the active window.
void show_active(Harness& h) {
    h.window.show();
    if (!QTest::qWaitForWindowActive(&h.window)) qFatal("the window did not become active");
}

void reset_boxes(Harness& h) {
    h.button(kReinit)->click();
    h.feedback.messages.clear();
}

// sous-titres.srt of 120 subtitles and a reference to it two minutes later,
// with what the window must show for it.
struct ReferencePair {
    std::filesystem::path reference;
    cuewright::PointsResult expected;

    explicit ReferencePair(const Harness& h) : reference(h.folder / "reference.srt") {
        const auto pair = disturbed_pair(film_subtitles(120, 4), {1.0, 120.0}, {0.1, 0.1, 0.0, 0.0, 0.2}, 5);
        h.write("sous-titres.srt", subtitle_file_of(pair.file, "Line"));
        write_file(reference, subtitle_file_of(pair.real, "Ligne"));
        expected = cuewright::points_command(h.folder.path(), reference);
    }
};

}  // namespace

class WindowSyncMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Every box keeps its edit actions and gets the window's own entries.
    void eachBoxHasTheEditActionsAndTheSyncEntries() {
        Harness h;
        h.window.show();
        for (const QString& name : kBoxes) {
            with_context_menu(h.box(name), [&](QMenu& menu) {
                QStringList texts;
                for (const QAction* action : menu.actions()) texts << action->text();
                const QString all = texts.join('|');
                QVERIFY2(all.contains("Copy") && all.contains("Paste") && all.contains("Select All"),
                         qPrintable(name + ": " + all));
                QVERIFY2(texts.contains("Sync points from a subtitle in time with the film\u2026\tCtrl+R"),
                         qPrintable(all));
                QAction* rates = action_named(menu, "Frame rate");
                QVERIFY2(rates != nullptr && rates->menu() != nullptr, qPrintable(name));
                QStringList conversions;
                for (const QAction* action : rates->menu()->actions()) conversions << action->text();
                QCOMPARE(conversions, QStringList({"23.976 to 25 fps", "25 to 23.976 fps", "24 to 25 fps",
                                                   "25 to 24 fps", "23.976 to 24 fps", "24 to 23.976 fps"}));
            });
        }
    }

    // Ctrl+R, or the entry of any box's menu, asks for a subtitle in time
    // with the film in the working folder's parent, then fills the four boxes
    // and the index labels and tells the summary; Synchro is not run.
    void aReferenceFillsTheBoxesAndTellsTheSummary() {
        Harness h;
        show_active(h);
        const ReferencePair pair(h);
        h.feedback.chosen_file = cuewright::path_text(pair.reference.string());
        for (const QString way : {"Ctrl+R", "Start_File", "End_Real"}) {
            reset_boxes(h);
            if (way == "Ctrl+R") {
                QTest::keyClick(&h.window, Qt::Key_R, Qt::ControlModifier);
            } else {
                with_context_menu(h.box(way), [](QMenu& menu) {
                    action_named(menu, "Sync points from a subtitle in time with the film\u2026")->trigger();
                });
            }
            QVERIFY(!h.feedback.dialog_folders.empty());
            QCOMPARE(h.feedback.dialog_folders.back(),
                     cuewright::path_text(h.folder.path().parent_path().string()));
            QCOMPARE(h.text("Start_Real"), QString::fromStdString(pair.expected.texts.real_start));
            QCOMPARE(h.text("Start_File"), QString::fromStdString(pair.expected.texts.file_start));
            QCOMPARE(h.text("End_Real"), QString::fromStdString(pair.expected.texts.real_end));
            QCOMPARE(h.text("End_File"), QString::fromStdString(pair.expected.texts.file_end));
            QCOMPARE(h.caption("Label4"), QString::number(pair.expected.first_subtitle));
            QCOMPARE(h.caption("Label5"), QString::number(pair.expected.last_subtitle));
            QCOMPARE(h.feedback.messages.size(), std::size_t{1});
            QCOMPARE(h.feedback.messages.front().kind, "done");
            QCOMPARE(h.feedback.messages.front().command, "Sync points");
            QCOMPARE(h.feedback.messages.front().text, cuewright::file_text(pair.expected.summary));
        }
        QVERIFY(!std::filesystem::exists(h.folder / "titres-dur\u00e9e.srt"));
    }

    // Another film is refused with the message and the boxes stay; a
    // cancelled dialog does nothing at all.
    void aRefusalOrACancelChangesNothing() {
        Harness h;
        show_active(h);
        const ReferencePair pair(h);
        write_file(h.folder / "other.srt", subtitle_file_of(film_subtitles(200, 77), "Other"));
        for (const QString& chosen : {cuewright::path_text((h.folder / "other.srt").string()), QString()}) {
            reset_boxes(h);
            h.feedback.chosen_file = chosen;
            QTest::keyClick(&h.window, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(h.text("Start_Real"), "00:00:00,000");
            QCOMPARE(h.text("End_File"), "01:00:00,000");
            if (chosen.isEmpty()) {
                QVERIFY(h.feedback.messages.empty());
            } else {
                QCOMPARE(h.feedback.messages.size(), std::size_t{1});
                QCOMPARE(h.feedback.messages.front().kind, "failed");
                QVERIFY(h.feedback.messages.front().text.contains("other.srt"));
            }
        }
    }

    // A conversion chosen in the menu fills the four boxes for that pure
    // change, and Synchro then names it in its tooltip.
    void aFrameRateFillsTheBoxesAndSynchroNamesTheMap() {
        struct Case {
            QString conversion;
            QString end_real;
            QString end_file;
            QString named;
        };
        const std::vector<Case> cases = {
            {"23.976 to 25 fps", "00:16:00,000", "00:16:41,000", "scale 0.959041 (23.976 to 25 fps)"},
            {"25 to 24 fps", "00:16:40,000", "00:16:00,000", "scale 1.041667 (25 to 24 fps)"},
            {"24 to 23.976 fps", "00:16:41,000", "00:16:40,000", "scale 1.001000 (24 to 23.976 fps)"},
        };
        Harness h;
        h.window.show();
        h.write("sous-titres.srt", subtitle_file(3));
        for (const Case& c : cases) {
            with_context_menu(h.box("End_File"), [&](QMenu& menu) {
                action_named(*action_named(menu, "Frame rate")->menu(), c.conversion)->trigger();
            });
            QCOMPARE(h.text("Start_Real"), "00:00:00,000");
            QCOMPARE(h.text("Start_File"), "00:00:00,000");
            QCOMPARE(h.text("End_Real"), c.end_real);
            QCOMPARE(h.text("End_File"), c.end_file);
            h.button(kDuree)->click();
            QVERIFY(h.feedback.messages.empty());
            const QString tip = h.button(kDuree)->toolTip();
            QVERIFY2(tip.contains("Last re-timing: " + c.named + ", offset "), qPrintable(tip));
        }
        // The next command's tooltips keep naming the last map.
        h.button("Construire")->click();
        QVERIFY(h.button(kDuree)->toolTip().contains("(24 to 23.976 fps)"));
    }
};

QTEST_MAIN(WindowSyncMenuTest)
#include "window_sync_menu_test.moc"
