#include "ui/button_texts.h"

#include <QPushButton>
#include <QTextDocumentFragment>

#include <string>

namespace cuewright {

namespace {

QString file(const std::string& name) {
    return QStringLiteral("<b>%1</b>").arg(QString::fromStdString(name).toHtmlEscaped());
}

// Rich text, so that a long tooltip wraps and a folder name is never taken
// for markup.
// A reader gets the same words as plain text.
void describe(QPushButton& button, const QString& what, const QString& folder) {
    button.setToolTip(QStringLiteral("<p>%1</p><p>Working folder: %2</p>").arg(what, folder.toHtmlEscaped()));
    button.setAccessibleDescription(QTextDocumentFragment::fromHtml(what).toPlainText() +
                                    QStringLiteral(" Working folder: ") + folder);
}

// What `command` does with its files, inputs then outputs in its %1, %2...
void describe(QPushButton& button, const Command& command, const QString& folder) {
    QString what = QString::fromStdString(command.tooltip);
    for (const std::string& name : command.inputs) what = what.arg(file(name));
    for (const std::string& name : command.outputs) what = what.arg(file(name));
    describe(button, QString::fromStdString(command.title) + QStringLiteral(": ") + what, folder);
}

}  // namespace

void show_caption(QPushButton& go, const Command& command, const char* caption) {
    const QString text = QString::fromLatin1(caption);
    go.setText(text);
    go.setAccessibleName(QString::fromStdString(command.title) + QStringLiteral(": ") + text);
}

void describe_buttons(const WindowControls& controls, const QString& folder) {
    describe(*controls.format_go, command_named("format"), folder);
    describe(*controls.build_go, command_named("build"), folder);
    describe(*controls.synchro_go, command_named("synchro"), folder);
    describe(*controls.reset_button,
             QStringLiteral("Reinit.: starts again for the next file. The three Go buttons and the four "
                            "time boxes go back to their start values and the Start and End numbers "
                            "are cleared; no file is read or changed."),
             folder);
}

}  // namespace cuewright
