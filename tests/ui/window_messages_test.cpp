// What the window says when a command cannot run: every exception becomes a
// message naming what failed, worded as on the command line, and decoded in
// its parts.

#include <new>
#include <system_error>

#include "core/files/file_error.h"
#include "core/files/file_names.h"
#include "window_harness.h"

using namespace cuewright::testing;

using Lookup = std::function<std::filesystem::path()>;

// QTest passes column values through QMetaType, so this type must be declared there before
// addColumn and QFETCH use it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(Lookup)

class WindowMessagesTest : public QObject {
    Q_OBJECT

private slots:
    // The working folder deleted under a running window, found through the
    // real lookup of the current folder: named by its path, and used again
    // once a folder is made at that path.
    void deletedWorkingFolder() {
        // Declared before the WorkingFolder, so it is destroyed after it: the process is back in
        // its previous folder by the time this one goes.
        TempFolder parent;
        const auto gone = parent / "gone";
        std::filesystem::create_directory(gone);
        const WorkingFolder working(gone);
        RecordingFeedback feedback;
        // No lookup is passed here, unlike in the harness, so the window asks for the process's
        // current folder itself.
        cuewright::MainWindow window(feedback);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The path is known to the window while the folder still exists; the messages below must
        // name this same path after it is gone.
        QVERIFY(control<QPushButton>(window, "Formatage")
                    ->toolTip()
                    .contains(QString::fromStdString(gone.string())));
        // remove() takes only an empty folder and throws otherwise, so this line also requires
        // that opening the window left no file there.
        std::filesystem::remove(gone);

        for (const QString& name : {QString("Formatage"), QString("Construire"), kDuree}) {
            control<QPushButton>(window, name)->click();
        }
        QCOMPARE(feedback.messages.size(), std::size_t{3});
        for (const Message& message : feedback.messages) {
            QCOMPARE(message.kind, QString("failed"));
            QCOMPARE(message.text, "Cannot get the working folder " + QString::fromStdString(gone.string()) +
                                       ": it has been deleted. Make the folder again at that path to go on "
                                       "working there, or start again from a folder that exists.");
        }
        QCOMPARE(go_captions(window), QString("Go Go Go"));

        // This is a new folder that merely has the old path. The process still stands in the
        // deleted one, so the window must reach the new one by its path, and the test writes and
        // reads by full path too.
        std::filesystem::create_directory(gone);
        write_file(gone / "subtitle.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne.\r\n");
        control<QPushButton>(window, "Formatage")->click();
        // Still the three messages from before: the click that works adds none.
        QCOMPARE(feedback.messages.size(), std::size_t{3});
        QCOMPARE(go_captions(window), QString("OK Go Go"));
        QCOMPARE(read_file(gone / "subtitle.txt"), std::string("One.\r\n"));
    }

    // The working folder moved (or renamed) under a running window is
    // followed: the commands work in it where it is now, and say so.
    void movedWorkingFolder() {
        TempFolder parent;
        const auto before = parent / "before";
        const auto after = parent / "after";
        std::filesystem::create_directory(before);
        const WorkingFolder working(before);
        RecordingFeedback feedback;
        cuewright::MainWindow window(feedback);
        // The process stays in the folder itself, not at its name, so after the rename the system
        // reports the current folder as "after".
        std::filesystem::rename(before, after);
        write_file(after / "subtitle.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne.\r\n");
        control<QPushButton>(window, "Formatage")->click();
        QCOMPARE(feedback.messages.size(), std::size_t{0});
        QCOMPARE(read_file(after / "subtitle.txt"), std::string("One.\r\n"));
        QVERIFY(control<QPushButton>(window, "Formatage")
                    ->toolTip()
                    .contains(QString::fromStdString(after.string())));
    }

    // A folder that cannot be found when the window opens is reported at the
    // first click, not by the start.
    void lookupFailingAtTheStart() {
        RecordingFeedback feedback;
        // This lookup throws on each call, including any made while the window is being built, so
        // the constructor must not let the exception out.
        cuewright::MainWindow window(feedback, []() -> std::filesystem::path {
            throw cuewright::working_folder_error(std::make_error_code(std::errc::no_such_file_or_directory));
        });
        QVERIFY2(control<QPushButton>(window, "Formatage")->toolTip().contains("Working folder: not found"),
                 qPrintable(control<QPushButton>(window, "Formatage")->toolTip()));
        QCOMPARE(feedback.messages.size(), std::size_t{0});
        control<QPushButton>(window, "Formatage")->click();
        QCOMPARE(feedback.messages.size(), std::size_t{1});
        // No path was ever found, so the colon follows "folder" directly, where
        // deletedWorkingFolder expects the path in between.
        QVERIFY(feedback.messages[0].text.startsWith("Cannot get the working folder: it has been deleted"));
    }

    void anyExceptionOfTheLookup_data() {
        QTest::addColumn<Lookup>("lookup");
        QTest::addColumn<QString>("message");
        QTest::newRow("file system error")
            << Lookup([]() -> std::filesystem::path {
                   // The expected message quotes what(), whose wording for filesystem_error comes
                   // from the standard library; another library may word it differently and fail
                   // this row.
                   throw std::filesystem::filesystem_error("cannot get current path",
                                                           std::make_error_code(
                                                               std::errc::permission_denied));
               })
            << "Format stopped on an unexpected error (filesystem error: cannot get current path: Permission "
               "denied); its output files are as they were. Try again.";
        // Running out of memory has a message of its own, without the what() text that the other
        // two rows quote in brackets.
        QTest::newRow("out of memory")
            << Lookup([]() -> std::filesystem::path { throw std::bad_alloc(); })
            << "Format ran out of memory and stopped; its output files are as they "
               "were. Close other programs or work on a smaller file, then try again.";
        QTest::newRow("any standard exception") << Lookup([]() -> std::filesystem::path {
            throw std::logic_error("no way");
        }) << "Format stopped on an unexpected error (no way); its output files are as they were. Try again.";
    }
    void anyExceptionOfTheLookup() {
        QFETCH(Lookup, lookup);
        QFETCH(QString, message);
        Harness h;
        // The window calls the harness's lookup member anew each time, so replacing it takes
        // effect after construction. The working one is kept to be put back below.
        const auto working = h.lookup;
        h.lookup = lookup;
        h.format(subtitle_file(3));
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].kind, QString("failed"));
        QCOMPARE(h.feedback.messages[0].command, QString("Format"));
        QCOMPARE(h.feedback.messages[0].text, message);
        QCOMPARE(go_captions(h.window), QString("Go Go Go"));

        h.lookup = working;  // the window went on
        // A click is enough here: h.format wrote subtitle.srt before its command failed, and the
        // harness writes to its own folder without going through the lookup.
        h.button("Formatage")->click();
        QCOMPARE(go_captions(h.window), QString("OK Go Go"));
        QCOMPARE(h.caption("Label5"), QString("3"));
    }

    // The same reasons as on the command line.
    void reasons_data() {
        // "where" is a name inside the harness's folder, and "reason" is the end of the message,
        // from the colon after the path.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder")
            << "no-such-folder"
            << ": the folder does not exist. Check the folder's name, or create the "
               "folder.";
        QTest::newRow("file for a folder")
            << "some-file"
            << ": that is a file, not a folder. Name the folder that holds the "
               "working files.";
        QTest::newRow("missing file") << "empty"
                                      << ": no such file. Run Format first.";
        QTest::newRow("folder for a file") << "folder-for-file"
                                           << ": a folder has that name. Run Format first.";
    }
    void reasons() {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        Harness h;
        // All the cases are laid out for each row and "where" picks one; "no-such-folder" is the
        // one never created.
        h.write("some-file", "text\n");
        std::filesystem::create_directory(h.folder / "empty");
        // Makes a folder called subtitle.txt, so the name exists but cannot be opened as a file.
        std::filesystem::create_directories(h.folder / "folder-for-file" / cuewright::kSubtitleTxt);
        const auto folder = h.folder / where.toStdString();
        h.lookup = [folder] { return std::filesystem::path(folder); };
        // Build is the command used because it needs subtitle.txt, which none of these places
        // holds as a file.
        h.button("Construire")->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        QCOMPARE(h.feedback.messages[0].text,
                 "Cannot open subtitle.txt in " + QString::fromStdString(folder.string()) + reason);
    }

    // A folder named in UTF-8 and a line in Windows-1252 in one message:
    // each is decoded as what it is.
    void messageDecodedInParts() {
        Harness h;
        const auto folder = h.folder / "Films \xC3\xA9t\xC3\xA9";
        std::filesystem::create_directory(folder);
        h.lookup = [folder] { return std::filesystem::path(folder); };
        // Hours enough to go beyond the float range.
        const std::string hours = "1" + std::string(39, '0');
        write_file(folder / cuewright::kSousTitresSrt,
                   "1\r\n" + hours + ":00:00 --> 00:00:02,000 caf\xE9\r\nText\r\n");
        h.button(kDuree)->click();
        QCOMPARE(h.feedback.messages.size(), std::size_t{1});
        // One decoding for the whole message would spoil a part of it: in Windows-1252 the
        // folder's C3 A9 would come out as two characters, and in UTF-8 the E9 of the quoted line
        // would be invalid.
        QCOMPARE(h.feedback.messages[0].text,
                 QString::fromUtf8("Cannot re-time line 2 of sous-titres.srt in ") +
                     QString::fromStdString(h.folder.path().string()) +
                     QString::fromStdString("/Films été: " + hours +
                                            ":00:00 --> 00:00:02,000 café gives a time out of range. "
                                            "Correct that line, or choose other sync points."));
    }
};

// Supplies main() with the QApplication that the windows need; the moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(WindowMessagesTest)
#include "window_messages_test.moc"
