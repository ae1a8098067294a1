#pragma once

#include <QString>
#include <exception>

#include "core/messages/failure.h"

namespace cuewright {

// A message as the window shows it, each part decoded in its own way: the
// program's words as UTF-8, a folder as the file system names it, a quoted
// line as the window shows file text.
QString message_text(const Message& message);
QString failure_text(const Failure& failure);

// The message for any other exception that stopped `command`, an error the
// program has no words of its own for.
QString unexpected_error_text(const QString& command, const std::exception& error);

}  // namespace cuewright
