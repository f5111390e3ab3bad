/*
 * Answers retry questions by using the retry number as an index into a shared list of delays.
 */
#include "modules/service_http/RequestRetryService.h"

#include <stdexcept>
#include <utility>

namespace quendle::modules::service_http {

RequestRetryService::RequestRetryService(std::shared_ptr<const std::vector<int>> retryDelayMs)
    : _retryDelayMs(std::move(retryDelayMs)) {
    if (!_retryDelayMs) {
        throw std::invalid_argument("RequestRetryService needs a list of delays");
    }
}

bool RequestRetryService::RetryAvailable(int retryNum, int& retryDelayMs) const {
    // Signed on purpose: for an empty list count - 1 is -1 and retry 0 is refused, where an
    // unsigned size would wrap round.
    const auto count = static_cast<long long>(_retryDelayMs->size());
    if (retryNum >= 0 && retryNum < count - 1) {
        retryDelayMs = (*_retryDelayMs)[static_cast<std::size_t>(retryNum)];
        return true;
    }
    retryDelayMs = 0;
    return false;
}

}  // namespace quendle::modules::service_http
