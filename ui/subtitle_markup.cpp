/*
 * Splits subtitle text into runs of equal formatting and turns such runs into plain text or rich
 * text for a label. styled_runs scans once from left to right, with apply_tag updating a Style
 * that each visible character then takes its formatting from. runs_html works from the finished
 * runs alone, so it can shorten text without cutting through a tag.
 */
#include "ui/subtitle_markup.h"

#include <QColor>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace cuewright {

namespace {

// What is open at the current place in the text. In "<i><i>a</i>b</i>" the italic depth goes 1, 2,
// 1, 0, so both a and b are italic.
struct Style {
    int italic = 0;  // depths, so that a doubled tag needs two closing ones
    int bold = 0;
    int underline = 0;
    std::vector<QString> colors;  // one per open <font>, empty for one without a colour
};

// The colour of a <font> tag's inside ("font color=\"#ff0000\""), as #rrggbb.
QString font_color(const QString& tag) {
    static const QRegularExpression color(QStringLiteral(R"(color\s*=\s*["']?([#A-Za-z0-9]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto match = color.match(tag);
    if (!match.hasMatch()) return {};
    // Names and hex forms both end up as #rrggbb: "red" gives "#ff0000". A word QColor does not
    // know gives an empty string, as if no colour were named.
    const QColor parsed = QColor::fromString(match.captured(1));
    return parsed.isValid() ? parsed.name() : QString();
}

// Applies the tag inside "<...>" to `style`; false when it is no SubRip tag.
bool apply_tag(const QString& inside, Style& style) {
    const QString tag = inside.trimmed().toLower();
    if (tag == QLatin1String("i")) return ++style.italic, true;
    if (tag == QLatin1String("b")) return ++style.bold, true;
    if (tag == QLatin1String("u")) return ++style.underline, true;
    // Stops at zero, so a stray closing tag does not cancel an opening tag that comes later.
    if (tag == QLatin1String("/i")) return style.italic = std::max(0, style.italic - 1), true;
    if (tag == QLatin1String("/b")) return style.bold = std::max(0, style.bold - 1), true;
    if (tag == QLatin1String("/u")) return style.underline = std::max(0, style.underline - 1), true;
    // The character after "font" must be a space, or "<fontsize>" would pass for a font tag. An
    // entry is pushed even without a colour, so that each "</font>" removes the one it closes.
    if (tag.startsWith(QLatin1String("font")) && (tag.size() == 4 || tag[4].isSpace())) {
        style.colors.push_back(font_color(tag));
        return true;
    }
    if (tag == QLatin1String("/font")) {
        if (!style.colors.empty()) style.colors.pop_back();
        return true;
    }
    return false;
}

// Searches from the innermost tag outwards, so a font tag without a colour keeps the colour around
// it.
QString current_color(const Style& style) {
    for (auto it = style.colors.rbegin(); it != style.colors.rend(); ++it)
        if (!it->isEmpty()) return *it;
    return {};
}

}  // namespace

std::vector<StyledRun> styled_runs(const QString& text) {
    std::vector<StyledRun> runs;
    Style style;
    // Starts a new run only when the formatting differs from the last run's. "a<i>b</i>c" gives
    // three runs, while "a<b></b>c" gives one, since tags by themselves add nothing.
    auto add = [&](QStringView piece) {
        const bool italic = style.italic > 0, bold = style.bold > 0, underline = style.underline > 0;
        const QString color = current_color(style);
        if (runs.empty() || runs.back().italic != italic || runs.back().bold != bold ||
            runs.back().underline != underline || runs.back().color != color)
            runs.push_back({QString(), italic, bold, underline, color});
        runs.back().text += piece;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // Only a brace followed by a backslash and closed later is hidden; "{note}" and an
        // unclosed "{\" remain text.
        if (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\\')) {
            const qsizetype end = text.indexOf(QLatin1Char('}'), i);
            if (end >= 0) {
                i = end + 1;
                continue;
            }
        } else if (c == QLatin1Char('<')) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), i);
            // When this is no tag, only the "<" is added as text and the scan resumes right after
            // it. In "a < b <i>c" the first "<" is paired with the ">" of "<i>" and rejected, yet
            // "<i>" is still found on its own.
            if (end >= 0 && apply_tag(text.mid(i + 1, end - i - 1), style)) {
                i = end + 1;
                continue;
            }
        }
        add(QStringView(text).mid(i, 1));
        ++i;
    }
    return runs;
}

QString plain_text(const std::vector<StyledRun>& runs) {
    QString text;
    for (const auto& run : runs) text += run.text;
    return text;
}

bool any_formatting(const std::vector<StyledRun>& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const StyledRun& run) {
        return run.italic || run.bold || run.underline || !run.color.isEmpty();
    });
}

QString runs_html(const std::vector<StyledRun>& runs, qsizetype length, const QString& ending) {
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    qsizetype left = length < 0 ? std::numeric_limits<qsizetype>::max() : length;
    for (const auto& run : runs) {
        if (left <= 0) break;
        // Cut before escaping, so "&" counts as one character and its "&amp;" is never split. With
        // runs of 5 and 4 characters and a length of 7, the second run gives 2 and `left` falls to
        // -2, which ends the loop.
        const QString piece = run.text.left(left).toHtmlEscaped();
        left -= run.text.size();
        QString css;
        if (run.italic) css += QStringLiteral("font-style:italic;");
        if (run.bold) css += QStringLiteral("font-weight:bold;");
        if (run.underline) css += QStringLiteral("text-decoration:underline;");
        if (!run.color.isEmpty()) css += QStringLiteral("color:%1;").arg(run.color);
        // One arg call fills both places, so a "%1" in the subtitle's text stays as it is.
        html += css.isEmpty() ? piece : QStringLiteral("<span style=\"%1\">%2</span>").arg(css, piece);
    }
    return html + ending.toHtmlEscaped() + QStringLiteral("</span>");
}

}  // namespace cuewright
