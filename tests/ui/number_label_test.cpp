// The two index labels show every number whole, however many digits it has.

#include "ui/number_label.h"
#include "window_harness.h"

using namespace cuewright::testing;

// Checks show_number on the real index labels, both called directly and reached through Format.
// Whether a number fits is measured, not assumed: the text's advance and height in the label's own
// font are held against its contentsRect.
class NumberLabelTest : public QObject {
    Q_OBJECT

private slots:
    void fitsWhole_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("Label4, 1") << "Label4" << 1 << false;
        QTest::newRow("Label5, 32767 in the window's font") << "Label5" << 32767 << false;
        QTest::newRow("Label4, 100000") << "Label4" << 100000 << true;
        // The last column tells whether the font must shrink: 32767 stays at the window's size,
        // 1000000 must go below it.
        QTest::newRow("Label5, 1000000") << "Label5" << 1000000 << true;
    }
    void fitsWhole() {
        QFETCH(QString, label);
        QFETCH(int, number);
        QFETCH(bool, smaller);
        Harness h;
        QLabel* index = h.label(label);
        cuewright::show_number(*index, number);
        QCOMPARE(index->text(), QString::number(number));
        const QFontMetrics metrics(index->font());
        QVERIFY2(metrics.horizontalAdvance(index->text()) <= index->contentsRect().width(),
                 qPrintable(QString("%1 px for %2 px")
                                .arg(metrics.horizontalAdvance(index->text()))
                                .arg(index->contentsRect().width())));
        QVERIFY(metrics.height() <= index->contentsRect().height());
        // pixelSize() is -1 for a font sized in points, so this comparison and the floor of 7
        // below hold only while the fonts are sized in pixels.
        QCOMPARE(index->font().pixelSize() < h.window.font().pixelSize(), smaller);
        QVERIFY(index->font().pixelSize() >= 7);
        QCOMPARE(index->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    // After a long number, a short one is back in the window's font.
    void shortNumberAfterLongOne() {
        Harness h;
        QLabel* index = h.label("Label5");
        // This call shrinks the font, as the 1000000 row above requires, so the next one has
        // something to undo.
        cuewright::show_number(*index, 1000000);
        cuewright::show_number(*index, 12);
        QCOMPARE(index->font(), h.window.font());
    }

    // The choices take the number through the same path.
    void choiceShowsLongNumberWhole() {
        Harness h;
        h.format(subtitle_file(100000));
        QCOMPARE(h.caption("Label5"), QString("100000"));
        QLabel* index = h.label("Label5");
        QVERIFY(QFontMetrics(index->font()).horizontalAdvance(index->text()) <=
                index->contentsRect().width());
    }
};

QTEST_MAIN(NumberLabelTest)
#include "number_label_test.moc"
