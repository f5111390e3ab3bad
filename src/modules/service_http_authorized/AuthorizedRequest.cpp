/*
 * Turns the system clock's time since its epoch into decimal text, dropping any fraction of a
 * millisecond: 1.2345 s gives "1234".
 */
#include "modules/service_http_authorized/AuthorizedRequest.h"

#include <chrono>

namespace quendle::modules::service_http_authorized {

std::string AuthorizedRequest::CurrentTimestamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace quendle::modules::service_http_authorized
