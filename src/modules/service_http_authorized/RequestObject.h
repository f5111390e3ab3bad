#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <utility>

namespace quendle::modules::service_http_authorized {

/// The signed envelope sent to the backend: {"request_data": content, "sig": signature}.
/// RequestSigner writes the same text without building this record; this record is the
/// description both sides read and write it by.
template <class TContent>
struct RequestObject {
    RequestObject() = default;
    RequestObject(TContent content, std::string signature)
        : request_data(std::move(content)), sig(std::move(signature)) {}

    TContent request_data{};
    std::string sig;

    BOOST_DESCRIBE_CLASS(RequestObject, (), (request_data, sig), (), ())
};

}  // namespace quendle::modules::service_http_authorized
