#pragma once

#include <string>
#include <typeinfo>
#include <utility>

namespace quendle::runtime_state_machine::data::exceptions {

/// The state made for an entry does not implement the entry interface the transition needs
/// (IPureState for an entry without payload, IPayloadedState<TPayload> for one with a payload).
/// A wiring fault of the application. A std::bad_cast that carries a message.
class StateTypeMismatchException : public std::bad_cast {
public:
    explicit StateTypeMismatchException(std::string message) : _message(std::move(message)) {}

    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

}  // namespace quendle::runtime_state_machine::data::exceptions
