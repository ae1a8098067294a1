#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "core/messages/message.h"

namespace cuewright {

// The one error a command ends with: a message written for the user, naming
// what failed, where, and what to do. what() is the whole message; message()
// the same in its parts.
class Failure : public std::runtime_error {
public:
    explicit Failure(Message message)
        : std::runtime_error(message.text()), message_(std::make_shared<const Message>(std::move(message))) {}

    const Message& message() const { return *message_; }
    const std::vector<MessagePart>& parts() const { return message_->parts(); }

private:
    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const Message> message_;
};

}  // namespace cuewright
