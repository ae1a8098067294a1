// The file dialog of a start from the menu, driven offscreen: it starts in
// the home folder, offers subtitle files, and gives the file picked or, when
// cancelled, nothing.

#include <QFileDialog>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "launcher/file_choice.h"
#include "test_support.h"

namespace {

using cuewright::testing::TempFolder;
using cuewright::testing::write_file;

// Runs `act` on the dialog once it is shown.
void when_shown(const std::function<void(QFileDialog&)>& act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == cuewright::kSubtitleFileDialogName && widget->isVisible()) {
                act(*qobject_cast<QFileDialog*>(widget));
                return;
            }
        }
        qFatal("no file dialog shown");
    });
}

}  // namespace

class FileChoiceTest : public QObject {
    Q_OBJECT

    TempFolder home;

private slots:
    void initTestCase() { qputenv("HOME", QByteArray::fromStdString(home.path().string())); }

    void startsAtHomeAndGivesTheFilePicked() {
        write_file(home / "Episode 3.srt", "1\r\n");
        QString directory, filters;
        when_shown([&](QFileDialog& dialog) {
            directory = dialog.directory().absolutePath();
            filters = dialog.nameFilters().join(";;");
            dialog.selectFile(QString::fromStdString((home / "Episode 3.srt").string()));
            static_cast<QDialog&>(dialog).accept();  // as the Open button does
        });
        const auto chosen = cuewright::ask_for_subtitle_file();
        QCOMPARE(directory, QString::fromStdString(home.path().string()));
        QCOMPARE(filters, QString("SubRip subtitles (*.srt *.SRT);;All files (*)"));
        QVERIFY(chosen.has_value());
        QCOMPARE(QString::fromStdString(chosen->string()),
                 QString::fromStdString((home / "Episode 3.srt").string()));
    }

    void cancelledGivesNothing() {
        when_shown([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!cuewright::ask_for_subtitle_file().has_value());
    }
};

QTEST_MAIN(FileChoiceTest)
#include "file_choice_test.moc"
