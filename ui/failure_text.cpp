#include "ui/failure_text.h"

#include "ui/file_text.h"

namespace cuewright {

QString message_text(const Message& message, const std::string& encoding) {
    QString text;
    for (const MessagePart& part : message.parts()) {
        switch (part.kind) {
            case MessagePart::Kind::plain: text += QString::fromStdString(part.bytes); break;
            case MessagePart::Kind::path: text += path_text(part.bytes); break;
            case MessagePart::Kind::file_bytes: text += file_text(part.bytes, encoding); break;
        }
    }
    return text;
}

QString failure_text(const Failure& failure, const std::string& encoding) {
    return message_text(failure.message(), encoding);
}

QString unexpected_error_text(const QString& command, const std::exception& error) {
    // The outputs are written aside and moved into place only at the end, so
    // a command stopped halfway leaves them as they were.
    return QStringLiteral(
               "%1 stopped on an unexpected error (%2); its output files are as they were. Try again.")
        .arg(command, QString::fromLocal8Bit(error.what()));
}

}  // namespace cuewright
