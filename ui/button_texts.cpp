#include "ui/button_texts.h"

#include <QPushButton>
#include <QTextDocumentFragment>

#include "core/files/file_names.h"

namespace cuewright {

namespace {

QString file(const char* name) {
    return QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(name).toHtmlEscaped());
}

// Rich text, so that a long tooltip wraps and a folder name is never taken
// for markup.
// A reader gets the same words as plain text.
void describe(QPushButton& button, const QString& what, const QString& folder) {
    button.setToolTip(QStringLiteral("<p>%1</p><p>Working folder: %2</p>").arg(what, folder.toHtmlEscaped()));
    button.setAccessibleDescription(QTextDocumentFragment::fromHtml(what).toPlainText() +
                                    QStringLiteral(" Working folder: ") + folder);
}

}  // namespace

void show_caption(QPushButton& go, const QString& command, const char* caption) {
    const QString text = QString::fromLatin1(caption);
    go.setText(text);
    go.setAccessibleName(command + QStringLiteral(": ") + text);
}

void describe_buttons(const WindowControls& controls, const QString& folder) {
    describe(*controls.format_go,
             QStringLiteral("Format: splits %1 into %2 (the text of each subtitle on one line) and %3 "
                            "(the time line of each subtitle), and shows the subtitles for browsing.")
                 .arg(file(kSubtitleSrt), file(kSubtitleTxt), file(kSubtitleDat)),
             folder);
    describe(*controls.build_go,
             QStringLiteral("Build: joins %1 and %2 into a newly numbered %3.")
                 .arg(file(kSubtitleTxt), file(kSubtitleDat), file(kSousTitresSrt)),
             folder);
    describe(*controls.synchro_go,
             QStringLiteral("Synchro: re-times %1 into %2 through the two sync points below "
                            "(Start and End, the file time and the real time of each).")
                 .arg(file(kSousTitresSrt), file(kTitresDureeSrt)),
             folder);
    describe(*controls.reset_button,
             QStringLiteral("Reinit.: starts again for the next file. The three Go buttons and the four "
                            "time boxes go back to their start values; no file is read or changed."),
             folder);
}

}  // namespace cuewright
