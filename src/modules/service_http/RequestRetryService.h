#pragma once

#include <memory>
#include <vector>

#include "modules/service_http/IRequestRetryService.h"

namespace quendle::modules::service_http {

/// A retry policy over a read-only list of delays in milliseconds, which several policies may
/// share. Retry number n is allowed while n is less than the list's length minus one, so the
/// last delay of the list is never handed out (with 3, 10, 20: retries 0 and 1, after 3 and
/// 10 ms). An empty or one-entry list allows no retry.
class RequestRetryService final : public IRequestRetryService {
public:
    /// Throws std::invalid_argument for a null list.
    explicit RequestRetryService(std::shared_ptr<const std::vector<int>> retryDelayMs);

    bool RetryAvailable(int retryNum, int& retryDelayMs) const override;

private:
    std::shared_ptr<const std::vector<int>> _retryDelayMs;
};

}  // namespace quendle::modules::service_http
