#pragma once

#include <stdexcept>
#include <string>

namespace quendle::engine::async {

/// The failure of an operation that was cancelled through its CancellationToken. A task that
/// fails with it reports IsCanceled(); a forgotten task that ends with it is not reported as an
/// unobserved failure.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quendle::engine::async
