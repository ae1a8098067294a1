// Bytes from a working file as the window shows them.

#include <QtTest>

#include "ui/file_text.h"

// Feeds byte strings to file_text and compares the QString it returns. Valid UTF-8 is decoded as
// such; one invalid sequence sends the whole input through Windows-1252, so the later rows are
// chosen to break UTF-8 in different ways.
class FileTextTest : public QObject {
    Q_OBJECT

private slots:
    void decodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ASCII") << QByteArray("Hello, world") << QString("Hello, world");
        QTest::newRow("UTF-8") << QByteArray("D\xC3\xA9j\xC3\xA0 vu \xE2\x80\x94 \xF0\x9F\x99\x82")
                               << QString::fromUtf8("Déjà vu — \U0001F642");
        QTest::newRow("UTF-8 byte order mark kept")
            << QByteArray("\xEF\xBB\xBFHi") << QChar(0xFEFF) + QString("Hi");
        QTest::newRow("Windows-1252 letters") << QByteArray("D\xE9j\xE0 vu") << QString::fromUtf8("Déjà vu");
        QTest::newRow("Windows-1252 0x80-0x9F")
            << QByteArray("\x80\x85\x8C\x92\x93\x94\x96\x97\x99\x9F") << QString::fromUtf8("€…Œ’“”–—™Ÿ");
        // Windows-1252 assigns these five bytes no character; each becomes the control code point
        // of the same value, so no byte is lost.
        QTest::newRow("Windows-1252 unassigned")
            << QByteArray("\x81\x8D\x8F\x90\x9D") << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D");
        // One invalid sequence makes the whole text Windows-1252.
        QTest::newRow("mixed") << QByteArray("\xC3\xA9 and \xE9") << QString::fromUtf8("Ã© and é");
        QTest::newRow("cut off at the end") << QByteArray("caf\xC3") << QString::fromUtf8("cafÃ");
        // C0 AF would be a two-byte form of "/", which UTF-8 forbids; each byte is read alone.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromUtf8("À¯");
        // These bytes would encode U+D800, half of a surrogate pair and no character.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("í\u00A0€");
    }
    void decodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The length is passed explicitly, so the view covers exactly the row's bytes.
        QCOMPARE(cuewright::file_text(
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
                 text);
    }
};

QTEST_MAIN(FileTextTest)
#include "file_text_test.moc"
