#pragma once

namespace quendle::modules::service_http_authorized {

/// The backend environments a configuration may list.
enum class Environment : int {
    Development = 0,
    Production = 1,
};

}  // namespace quendle::modules::service_http_authorized
