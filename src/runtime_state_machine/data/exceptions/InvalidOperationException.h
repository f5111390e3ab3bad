#pragma once

#include <stdexcept>
#include <string>

namespace quendle::runtime_state_machine::data::exceptions {

/// An operation that is not valid in the object's present condition (a hook attached twice).
/// A std::logic_error, as every programming fault of the machine except the order faults,
/// which are RuntimeStateMachineException.
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace quendle::runtime_state_machine::data::exceptions
