#pragma once

namespace quendle::modules::service_http {

/// A request's retry policy: may the exchange be sent again, and after how long.
class IRequestRetryService {
public:
    virtual ~IRequestRetryService() = default;

    /// True when retry number `retryNum` (0 for the first retry) is allowed; `retryDelayMs` is
    /// then the wait before it in milliseconds, otherwise 0.
    virtual bool RetryAvailable(int retryNum, int& retryDelayMs) const = 0;
};

}  // namespace quendle::modules::service_http
