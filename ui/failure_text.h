#pragma once

#include <QString>
#include <exception>
#include <string>

#include "core/messages/failure.h"

namespace cuewright {

// A message as the window shows it, each part decoded in its own way: the
// program's words as UTF-8, a folder as the file system names it, a quoted
// line as the window shows file text.
// Quoted bytes are decoded in `encoding`, that of the texts Format read last.
QString message_text(const Message& message, const std::string& encoding = {});
QString failure_text(const Failure& failure, const std::string& encoding = {});

// The message for any other exception that stopped `command`, an error the
// program has no words of its own for.
QString unexpected_error_text(const QString& command, const std::exception& error);

}  // namespace cuewright
