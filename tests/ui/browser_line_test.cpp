// The line under the boxes: SubRip's markup shown as formatting, long texts
// elided with "…", the whole text and the start time in the tooltip; the
// files keep their bytes.

#include <QTextDocument>

#include "ui/subtitle_markup.h"
#include "window_harness.h"

using namespace cuewright::testing;

namespace {

// The runs written out: each run's text, its styles after it in brackets.
QString described(const std::vector<cuewright::StyledRun>& runs) {
    QString out;
    // Styles are listed in the fixed order i, b, u, colour, so a run has just one written form.
    // The quotes make spaces at the edges visible: an italic "Italic" followed by plain " &amp;"
    // is written 'Italic'[i]' &amp;'.
    for (const auto& run : runs) {
        QStringList styles;
        if (run.italic) styles << "i";
        if (run.bold) styles << "b";
        if (run.underline) styles << "u";
        if (!run.color.isEmpty()) styles << run.color;
        out += "'" + run.text + "'" + (styles.isEmpty() ? QString() : "[" + styles.join(',') + "]");
    }
    return out;
}

// What the label shows, without its formatting.
QString shown_text(const QLabel& label) {
    // Plain text is returned untouched, since parsing it as HTML would swallow anything that looks
    // like a tag. Rich text goes through a document, which also turns each entity back into its
    // character.
    if (label.textFormat() != Qt::RichText) return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// Holds no markup, so it can serve both as the subtitle's text and as the text expected on screen.
const std::string kLong =
    "This subtitle goes on and on, far longer than the three short lines under the boxes can ever "
    "hold, so that the end of it cannot be seen there at all";

}  // namespace

class BrowserLineTest : public QObject {
    Q_OBJECT

private slots:
    void markupBecomesRuns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        QTest::newRow("italic, an entity kept as typed") << "<i>Italic</i> &amp;"
                                                         << "'Italic'[i]' &amp;'";
        // The space between the two tags is unstyled and so forms a run of its own, which makes
        // three runs.
        QTest::newRow("tags in any case") << "<B>bold</B> <u>under</U>"
                                          << "'bold'[b]' ''under'[u]";
        QTest::newRow("font colour") << "<font color=\"#FF0000\">red</font> back"
                                     << "'red'[#ff0000]' back'";
        QTest::newRow("colour by name, unquoted") << "<font color=red>red</font>"
                                                  << "'red'[#ff0000]";
        // Closing the inner font goes back to the outer colour and not to none, so "c" is red
        // again.
        QTest::newRow("nested colours") << "<font color=red>a<font color=#00ff00>b</font>c</font>"
                                        << "'a'[#ff0000]'b'[#00ff00]'c'[#ff0000]";
        // Override tags are dropped without being applied: {\i1} makes nothing italic, and the
        // text on both sides of it joins into one run.
        QTest::newRow("override tags hidden") << "{\\an8}Top {\\i1}line"
                                              << "'Top line'";
        // A brace group is hidden only when it is an override tag with a backslash; other braces
        // and lone signs are text.
        QTest::newRow("no tags") << "a < b & c > d {not hidden}"
                                 << "'a < b & c > d {not hidden}'";
        QTest::newRow("never closed") << "<i>on and on"
                                      << "'on and on'[i]";
        // The first closing tag ends only the inner italic, so "y" is still italic. Neighbours
        // with equal styles come out as one run, 'xy'.
        QTest::newRow("doubled") << "<i><i>x</i>y</i>z"
                                 << "'xy'[i]'z'";
        QTest::newRow("unknown tag") << "<s>x</s>"
                                     << "'<s>x</s>'";
        QTest::newRow("brace without its end") << "{\\an8 x"
                                               << "'{\\an8 x'";
    }
    void markupBecomesRuns() {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        QCOMPARE(described(cuewright::styled_runs(text)), runs);
    }

    void markupIsShownAsFormattingAndTheFileKeepsItsBytes() {
        Harness h;
        const std::string text = "{\\an8}<i>Italic</i> &amp; <font color=\"#00ff00\">green</font>";
        h.format(subtitle_file({{time_line_of(1), text}}));
        QLabel* line = h.label("subtxt");
        QCOMPARE(line->textFormat(), Qt::RichText);
        // The file's &amp; must appear as those five characters, so the label's HTML has to escape
        // its ampersand. An unescaped one would show here as a single &.
        QCOMPARE(shown_text(*line), QString("1 - Italic &amp; green"));
        // The comparison above drops all formatting, so the styles are looked for in the HTML
        // itself.
        QVERIFY2(line->text().contains("font-style:italic") && line->text().contains("color:#00ff00"),
                 qPrintable(line->text()));
        QCOMPARE(h.read("subtitle.txt"), text + "\r\n");
    }

    void wholeWhenItFitsElidedWhenNot_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "Short." << false;
        QTest::newRow("long") << QString::fromStdString(kLong) << true;
        QTest::newRow("long, with markup") << QString::fromStdString("<i>" + kLong + "</i>") << true;
        // A word of 120 letters offers no space to break at, so eliding cannot depend on word
        // boundaries.
        QTest::newRow("one long word") << QString(120, 'w') << true;
    }
    void wholeWhenItFitsElidedWhenNot() {
        QFETCH(QString, text);
        QFETCH(bool, elided);
        Harness h;
        h.format(subtitle_file({{time_line_of(1), text.toStdString()}}));
        QLabel* line = h.label("subtxt");
        // Built from the text without its markup, so the row with tags expects the same words as
        // the row without them.
        const QString whole = "1 - " + cuewright::plain_text(cuewright::styled_runs(text));
        const QString shown = shown_text(*line);
        if (!elided) {
            QCOMPARE(shown, whole);
        } else {
            QVERIFY2(shown.endsWith(QString::fromUtf8("\u2026")), qPrintable(shown));
            // Guards against a label that elides nearly everything, which the checks for the
            // ending and the beginning would both accept.
            QVERIFY2(shown.size() > 20, qPrintable(shown));
            // Only the last character, the ellipsis, is taken off; what is left must be an
            // unchanged beginning of the whole text.
            QVERIFY2(whole.startsWith(shown.chopped(1)), qPrintable(shown));
            // As much as fits: the shown text takes the label's lines.
            QTextDocument document;
            // The measuring document has to wrap as the label does: same font, same width, and no
            // margin, as the default one would narrow the lines and add height.
            document.setDefaultFont(line->font());
            document.setDocumentMargin(0);
            document.setTextWidth(line->width());
            document.setPlainText(shown);
            QVERIFY(document.size().height() <= line->height());
        }
        QTextDocument tooltip;
        tooltip.setHtml(line->toolTip());
        // The tooltip is parsed as HTML, so its line break is compared as a newline.
        QCOMPARE(tooltip.toPlainText(), whole + "\nStarts at " + QString::fromStdString(start_of(1)));
        // Assistive tools get the whole text even when the label shows only its beginning.
        QCOMPARE(line->accessibleName(), whole);
    }

    void theTooltipHoldsTheWholeTextAndTheStart() {
        Harness h;
        // The second time line has one-digit hours and no milliseconds, to show that the start is
        // repeated as written and not rewritten as 00:00:07,000.
        h.format(subtitle_file({{time_line_of(1), "One."}, {"0:00:07 --> 0:00:09", kLong}}));
        h.browse_to(2);
        QLabel* line = h.label("subtxt");
        QTextDocument tooltip;
        tooltip.setHtml(line->toolTip());
        QCOMPARE(tooltip.toPlainText(), "2 - " + QString::fromStdString(kLong) + "\nStarts at 0:00:07");
        QCOMPARE(line->accessibleDescription(), QString("Starts at 0:00:07"));
        // A Format that finds no subtitle fails and leaves the line as it was.
        const QString shown = line->toolTip();
        h.format("no subtitles\r\n");
        // Compares the tooltip's raw HTML, so even a rebuilt tooltip with other markup would count
        // as a change.
        QCOMPARE(line->toolTip(), shown);
    }
};

QTEST_MAIN(BrowserLineTest)
#include "browser_line_test.moc"
