#pragma once

#include <any>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http {

/// How a response body becomes the value of an `HttpResponse<TResponse>`, with TResponse
/// erased, so that services and their decorators can be virtual while callers ask for any
/// response type (`IHttpRequestService::Request<TResponse>`).
///
/// For text (`std::string`) the body is the value, unparsed; for any other type the body is read
/// as field JSON into a TResponse (missing members keep their defaults, unknown members are
/// ignored). Values travel as std::any holding exactly a TResponse.
class ResponseReader {
public:
    virtual ~ResponseReader() = default;

    /// True when TResponse is text: the body itself is the value.
    virtual bool IsText() const = 0;
    /// Reads a non-empty body. Throws std::runtime_error with the JSON reader's message when the
    /// body is not the field JSON of a TResponse.
    virtual std::any Read(std::string_view body) const = 0;
    /// Reads a parsed JSON value (for envelopes whose member holds the value). Throws
    /// std::runtime_error as Read.
    virtual std::any ReadJson(const nlohmann::ordered_json& json) const = 0;
    /// The value as JSON: a string for text, else its field JSON (for log lines).
    virtual nlohmann::ordered_json ToJson(const std::any& value) const = 0;

    /// The reader of TResponse (one per type, for the program's life).
    template <class TResponse>
    static const ResponseReader& Of();
};

namespace detail {

template <class TResponse>
class TypedResponseReader final : public ResponseReader {
public:
    bool IsText() const override { return std::is_same_v<TResponse, std::string>; }

    std::any Read(std::string_view body) const override {
        if constexpr (std::is_same_v<TResponse, std::string>) {
            return std::string(body);
        } else {
            auto read = utils::field_json::Read<TResponse>(body);
            if (!read) {
                throw std::runtime_error(read.Error());
            }
            return std::move(read).Value();
        }
    }

    std::any ReadJson(const nlohmann::ordered_json& json) const override {
        auto read = utils::field_json::FromJson<TResponse>(json);
        if (!read) {
            throw std::runtime_error(read.Error());
        }
        return std::move(read).Value();
    }

    nlohmann::ordered_json ToJson(const std::any& value) const override {
        return utils::field_json::ToJson(std::any_cast<const TResponse&>(value));
    }
};

}  // namespace detail

template <class TResponse>
const ResponseReader& ResponseReader::Of() {
    static const detail::TypedResponseReader<TResponse> reader;
    return reader;
}

}  // namespace quendle::modules::service_http
