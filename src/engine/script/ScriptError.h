#pragma once

#include <stdexcept>
#include <string>

namespace quendle::engine::script {

/// A script that cannot be read: the message names the file, the line and the fault.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quendle::engine::script
