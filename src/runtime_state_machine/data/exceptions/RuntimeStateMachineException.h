#pragma once

#include <stdexcept>
#include <string>

namespace quendle::runtime_state_machine::data::exceptions {

/// A state machine used out of order: started twice, or fired before it was started.
class RuntimeStateMachineException : public std::runtime_error {
public:
    explicit RuntimeStateMachineException(const std::string& message)
        : std::runtime_error(message) {}
};

}  // namespace quendle::runtime_state_machine::data::exceptions
