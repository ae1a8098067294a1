#pragma once

#include <stdexcept>
#include <string>

namespace cuewright {

// The one error a command ends with: a message written for the user, naming
// what failed, where, and what to do. The window shows it, the command line
// prints it.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cuewright
