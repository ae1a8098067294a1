#pragma once

#include <QString>
#include <vector>

namespace cuewright {

// A stretch of a subtitle's text in one style.
struct StyledRun {
    QString text;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    QString color;  // "#rrggbb", or empty for the label's own
};

// A subtitle's text as players show it: <i>, <b>, <u> and <font color="...">
// (in any case) switch formatting on and their closing tags off, override
// tags in braces such as {\an8} are hidden, and everything else is text,
// a "<" or an "&" that starts no such tag included. For display only: the
// files keep their bytes.
std::vector<StyledRun> styled_runs(const QString& text);

// The runs' text without any formatting.
QString plain_text(const std::vector<StyledRun>& runs);

// Whether any run is formatted.
bool any_formatting(const std::vector<StyledRun>& runs);

// Rich text for a label of the runs' first `length` characters (all of them
// when negative), then the plain `ending`; spaces kept as they are.
QString runs_html(const std::vector<StyledRun>& runs, qsizetype length = -1, const QString& ending = {});

}  // namespace cuewright
