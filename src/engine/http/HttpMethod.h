/*
 * Lists the HTTP verbs a request can use and turns each into its request-line text at compile time
 * or run time.
 */
#pragma once

#include <string_view>

namespace quendle::engine::http {

enum class HttpMethod { Get, Post, Put, Delete, Patch, Head };

/// The verb sent on the request line ("GET", "POST", ...).
constexpr std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
        case HttpMethod::Patch:
            return "PATCH";
        case HttpMethod::Head:
            return "HEAD";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "GET";
}

}  // namespace quendle::engine::http
