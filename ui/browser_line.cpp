/*
 * Shows one subtitle in a label, cut short with an ellipsis when the label is too small. The text
 * is split once into styled runs, and both the plain text and the HTML come from those runs. When
 * the whole does not fit, a binary search looks for the longest prefix that passes the same fit
 * test.
 */
#include "ui/browser_line.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>

#include "ui/accessibility.h"
#include "ui/subtitle_markup.h"

namespace cuewright {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Whether `text` laid out as the label lays it out fits the label's area.
bool fits(const QLabel& line, const QString& text, bool rich) {
    const QRect room = line.contentsRect();
    if (!rich) {
        const QRect needed =
            QFontMetrics(line.font()).boundingRect(QRect(0, 0, room.width(), 0), Qt::TextWordWrap, text);
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    QTextDocument document;
    document.setDefaultFont(line.font());
    document.setDocumentMargin(0);
    document.setTextWidth(room.width());
    document.setHtml(text);
    // A word too long to wrap makes idealWidth exceed the width set above, so the width is tested
    // as well as the height.
    return document.idealWidth() <= room.width() && document.size().height() <= room.height();
}

// The most of the runs that fits with "…" after it, never splitting a character.
QString elided(const QLabel& line, const std::vector<StyledRun>& runs, const QString& plain, bool rich) {
    auto shown = [&](qsizetype length) {
        return rich ? runs_html(runs, length, kEllipsis) : plain.left(length) + kEllipsis;
    };
    qsizetype low = 0, high = plain.size();  // low fits (an empty prefix always does)
    while (low < high) {
        // Rounded up so that the search ends: with low 3 and high 4 this tries 4, then sets low to
        // 4 or high to 3. Rounded down it would try 3 again without end.
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(line, shown(middle), rich)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    if (low > 0 && plain[low - 1].isHighSurrogate()) --low;
    while (low > 0 && plain[low - 1].isSpace()) --low;
    return shown(low);
}

}  // namespace

void show_browser_line(QLabel& line, QScrollBar& scroll, int number, const QString& text,
                       const QString& start) {
    std::vector<StyledRun> runs{
        {QString::number(number) + QStringLiteral(" - "), false, false, false, QString()}};
    for (auto& run : styled_runs(text)) runs.push_back(std::move(run));
    const QString plain = plain_text(runs);
    const bool rich = any_formatting(runs);
    const QString whole = rich ? runs_html(runs) : plain;

    line.setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    line.setText(fits(line, whole, rich) ? whole : elided(line, runs, plain, rich));
    // Both values go into one arg call, so a "%2" inside the subtitle's own text is not taken for
    // the place of the start time.
    line.setToolTip(
        QStringLiteral("<p>%1</p><p>Starts at %2</p>").arg(runs_html(runs), start.toHtmlEscaped()));
    line.setAccessibleName(plain);
    line.setAccessibleDescription(QStringLiteral("Starts at ") + start);
    set_reader_value(scroll, plain);
}

void clear_browser_line(QLabel& line, QScrollBar& scroll) {
    line.setTextFormat(Qt::PlainText);
    line.clear();
    line.setToolTip(QString());
    line.setAccessibleName(QString());
    line.setAccessibleDescription(QString());
    set_reader_value(scroll, QString());
}

}  // namespace cuewright
