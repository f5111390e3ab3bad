#pragma once

#include <stdexcept>

namespace quendle::engine::container {

/// A wiring fault found while composing or resolving: a contract nobody registered, one
/// registered more than once where a single one is asked for, a dependency cycle, a use of a
/// disposed container. The message names the types involved. Not meant to be caught by the
/// application: it does not start.
class ContainerException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace quendle::engine::container
