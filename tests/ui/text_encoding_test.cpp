// Legacy encodings in the window: Format's texts are told apart by their
// encoding once, and the browser, its tooltip and quoted bytes in messages
// are decoded in it, while every file keeps its bytes.

#include <QTextDocument>

#include "core/messages/failure.h"
#include "encoding/decode_text.h"
#include "ui/failure_text.h"
#include "ui/file_text.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

std::string fixture(const QString& name) {
    return read_file(std::filesystem::path(CUEWRIGHT_TEST_DATA) / "encodings" /
                     (name.toStdString() + ".srt"));
}

// The text lines of a subtitle file of one-line subtitles, as subtitle.txt holds them.
std::string text_lines(const std::string& srt) {
    std::string texts, line;
    int position = 0;
    for (std::size_t at = 0; at < srt.size();) {
        const std::size_t end = srt.find("\r\n", at);
        line = srt.substr(at, end - at);
        at = end + 2;
        if (position++ % 4 == 2) texts += line + "\r\n";
    }
    return texts;
}

}  // namespace

class TextEncodingTest : public QObject {
    Q_OBJECT

private slots:
    void theBrowserShowsEachScript_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("cyrillic-windows-1251") << QString::fromUtf8("Где ты был всё это время?")
                                               << QString::fromUtf8("Завтра нам рано вставать на работу.");
        QTest::newRow("greek-windows-1253") << QString::fromUtf8("Πού ήσουν όλο αυτό το διάστημα;")
                                            << QString::fromUtf8("Αύριο πρέπει να ξυπνήσουμε νωρίς.");
        QTest::newRow("czech-windows-1250")
            << QString::fromUtf8("Kde jsi byl celou tu dobu?")
            << QString::fromUtf8("Zítra musíme brzy vstávat do práce, říkal šéf.");
        QTest::newRow("chinese-gbk") << QString::fromUtf8("这段时间你去哪儿了？")
                                     << QString::fromUtf8("明天我们还要早起去上班。");
        QTest::newRow("chinese-big5")
            << QString::fromUtf8("這段時間你去哪裡了？") << QString::fromUtf8("明天我們還要早起去上班。");
        QTest::newRow("japanese-shift-jis") << QString::fromUtf8("今までどこにいたの？")
                                            << QString::fromUtf8("明日は早く起きて仕事に行かなきゃ。");
    }
    void theBrowserShowsEachScript() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        const std::string srt = fixture(QString::fromUtf8(QTest::currentDataTag()));
        Harness h;
        h.format(srt);
        QCOMPARE(h.caption("subtxt"), "1 - " + first);
        h.browse_to(6);
        QCOMPARE(h.caption("subtxt"), "6 - " + last);
        QTextDocument tooltip;
        tooltip.setHtml(h.label("subtxt")->toolTip());
        QVERIFY2(tooltip.toPlainText().startsWith("6 - " + last), qPrintable(tooltip.toPlainText()));
        // The files keep the bytes they came with.
        QCOMPARE(h.read("subtitle.txt"), text_lines(srt));
        h.button("Construire")->click();
        QCOMPARE(h.read("sous-titres.srt") + "\r\n", srt);  // all but the blank line after the last
    }

    // uchardet takes a few accented letters among English for Windows-1250;
    // text that is UTF-8 throughout reads as UTF-8.
    void englishWithAFewAccentsInUtf8() {
        Harness h;
        h.format("1\r\n00:00:01,000 --> 00:00:02,000\r\nThe keeper climbed the stairs.\r\n\r\n"
                 "2\r\n00:00:03,000 --> 00:00:04,000\r\nBring the caf\xC3\xA9 au lait.\r\n");
        h.browse_to(2);
        QCOMPARE(h.caption("subtxt"), QString::fromUtf8("2 - Bring the café au lait."));
    }

    // What is not legacy text reads as before: UTF-8, and Windows-1252 for
    // bytes no encoding was told for.
    void utf8AndUntoldTextsReadAsBefore() {
        Harness h;
        h.format(subtitle_file({{time_line_of(1), "Caf\xC3\xA9 cr\xC3\xA8me"}, {time_line_of(2), "plain"}}));
        QCOMPARE(h.caption("subtxt"), QString::fromUtf8("1 - Café crème"));
        QCOMPARE(cuewright::file_text("Caf\xE9", ""), QString::fromUtf8("Café"));
        QCOMPARE(cuewright::file_text("Caf\xC3\xA9", "UTF-8"), QString::fromUtf8("Café"));
        // Bytes that are not valid in the encoding told fall back too.
        QCOMPARE(cuewright::file_text("\x81\x20", "SHIFT_JIS"), cuewright::file_text("\x81\x20"));
    }

    void quotedBytesInMessagesAreDecodedInTheTextsEncoding() {
        const auto bytes = cuewright::decode_to_utf8("\xEF\xF0\xE8\xEC\xE5\xF0", "UTF-8");
        QVERIFY(!bytes.has_value());  // no valid UTF-8
        const cuewright::Failure failure(
            {"Cannot re-time ", cuewright::file_bytes_part("\xEF\xF0\xE8\xEC\xE5\xF0"), "."});
        QCOMPARE(cuewright::failure_text(failure, "WINDOWS-1251"),
                 QString::fromUtf8("Cannot re-time пример."));
        QCOMPARE(cuewright::failure_text(failure), QString::fromUtf8("Cannot re-time ïðèìåð."));
    }
};

QTEST_MAIN(TextEncodingTest)
#include "text_encoding_test.moc"
