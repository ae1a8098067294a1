#include "ui/failure_text.h"

#include <new>

#include "ui/file_text.h"

namespace cuewright {

QString failure_text(const Failure& failure) {
    QString text;
    for (const MessagePart& part : failure.parts()) {
        switch (part.kind) {
            case MessagePart::Kind::Plain: text += QString::fromStdString(part.bytes); break;
            case MessagePart::Kind::Path: text += path_text(part.bytes); break;
            case MessagePart::Kind::FileBytes: text += file_text(part.bytes); break;
        }
    }
    return text;
}

QString unexpected_error_text(const QString& command, const std::exception& error) {
    // The outputs are written aside and moved into place only at the end, so
    // a command stopped halfway leaves them as they were.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return QStringLiteral("%1 ran out of memory and stopped; its output files are as they were. "
                              "Close other programs or work on a smaller file, then try again.")
            .arg(command);
    }
    return QStringLiteral(
               "%1 stopped on an unexpected error (%2); its output files are as they were. Try again.")
        .arg(command, QString::fromLocal8Bit(error.what()));
}

}  // namespace cuewright
