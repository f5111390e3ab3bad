#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "modules/service_http_authorized/ResponseError.h"

namespace quendle::modules::service_http_authorized {

/// The envelope of every backend answer: {"data":…,"error":…,"sig":…,"success":…}. Callers use
/// `data` and `error`; `sig` and `success` are carried and not consulted.
template <class TData>
struct ResponseData {
    TData data{};
    ResponseError error;
    std::string sig;
    bool success = false;

    BOOST_DESCRIBE_CLASS(ResponseData, (), (data, error, sig, success), (), ())
};

}  // namespace quendle::modules::service_http_authorized
