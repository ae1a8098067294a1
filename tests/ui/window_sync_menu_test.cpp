// The sync boxes' context menu: the standard edit actions kept, the frame
// rate conversions filling the four boxes, and Synchro's tooltip naming the
// map it applied.

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "window_harness.h"

using namespace cuewright::testing;

namespace {

const QStringList kBoxes = {"Start_Real", "Start_File", "End_Real", "End_File"};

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
                QAction* rates = action_named(menu, "Frame rate");
                QVERIFY2(rates != nullptr && rates->menu() != nullptr, qPrintable(name));
                QStringList conversions;
                for (const QAction* action : rates->menu()->actions()) conversions << action->text();
                QCOMPARE(conversions, QStringList({"23.976 to 25 fps", "25 to 23.976 fps", "24 to 25 fps",
                                                   "25 to 24 fps", "23.976 to 24 fps", "24 to 23.976 fps"}));
            });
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
