#include "modules/service_http_authorized/AuthorizedHttpRequestService.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "modules/service_http_authorized/ResponseData.h"
#include "modules/service_http_authorized/ResponseError.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http_authorized {

namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using service_http::ErrorType;
using service_http::HttpRequest;
using service_http::HttpResponse;
using service_http::ResponseReader;

/// A backend answer read with its "data" in the caller's type (erased).
struct Envelope {
    // Empty when "data" was missing or null; otherwise holds exactly the type of the caller's
    // reader.
    std::optional<std::any> data;
    ResponseError error;
    std::string sig;
    bool success = false;
};

/// Reads the envelope ResponseData<T> for a reader of T: the envelope's own members by field
/// JSON, "data" (when present and not null) by the inner reader.
class EnvelopeReader final : public ResponseReader {
public:
    explicit EnvelopeReader(const ResponseReader& data) : _data(data) {}

    // False even when the inner reader is for text, because the value produced is an Envelope; a
    // decorator that logs it must go through ToJson.
    bool IsText() const override { return false; }

    std::any Read(std::string_view body) const override {
        auto parsed = utils::field_json::Parse(body);
        if (!parsed) {
            throw std::runtime_error(parsed.Error());
        }
        return ReadJson(parsed.Value());
    }

    // Reads in two steps: the first keeps "data" as raw JSON, because its type is not known here,
    // and the second gives that JSON to the inner reader. A failure in either step throws, so an
    // envelope with unreadable data yields no value at all.
    std::any ReadJson(const nlohmann::ordered_json& json) const override {
        auto read = utils::field_json::FromJson<ResponseData<nlohmann::ordered_json>>(json);
        if (!read) {
            throw std::runtime_error(read.Error());
        }
        auto& raw = read.Value();
        Envelope envelope;
        if (!raw.data.is_null()) {
            envelope.data = _data.ReadJson(raw.data);
        }
        envelope.error = std::move(raw.error);
        envelope.sig = std::move(raw.sig);
        envelope.success = raw.success;
        return envelope;
    }

    // The reverse of ReadJson, so a wrapped service can log the whole envelope. The value must
    // hold an Envelope, or the cast throws std::bad_any_cast.
    nlohmann::ordered_json ToJson(const std::any& value) const override {
        const auto& envelope = std::any_cast<const Envelope&>(value);
        ResponseData<nlohmann::ordered_json> raw;
        if (envelope.data) {
            raw.data = _data.ToJson(*envelope.data);
        }
        raw.error = envelope.error;
        raw.sig = envelope.sig;
        raw.success = envelope.success;
        return utils::field_json::ToJson(raw);
    }

private:
    // Not owned: the inner reader must outlive this one.
    const ResponseReader& _data;
};

HttpResponse<std::any> Response(std::optional<std::any> value, ErrorType errorType,
                                std::string message, std::string code = {}) {
    return HttpResponse<std::any>(std::move(value), errorType, std::move(message), std::move(code));
}

}  // namespace

AuthorizedHttpRequestService::AuthorizedHttpRequestService(
    std::shared_ptr<service_http::IHttpRequestService> httpRequestService)
    : _httpRequestService(std::move(httpRequestService)) {
    if (!_httpRequestService) {
        throw std::invalid_argument("AuthorizedHttpRequestService needs an HTTP service");
    }
}

// Not a coroutine itself: it picks the path and returns that path's task. The reader travels by
// reference and must live until the task ends.
Task<HttpResponse<std::any>> AuthorizedHttpRequestService::Request(HttpRequest httpRequest,
                                                                   const ResponseReader& reader,
                                                                   CancellationToken token) {
    if (reader.IsText()) {
        return RequestString(std::move(httpRequest), reader, std::move(token));
    }
    return RequestGeneric(std::move(httpRequest), reader, std::move(token));
}

Task<HttpResponse<std::any>> AuthorizedHttpRequestService::RequestGeneric(
    HttpRequest httpRequest, const ResponseReader& reader, CancellationToken token) {
    const EnvelopeReader envelopeReader(reader);
    HttpResponse<std::any> inner =
        co_await _httpRequestService->Request(std::move(httpRequest), envelopeReader, token);
    switch (inner.ErrorType()) {
        case ErrorType::None: {
            std::string message = inner.ErrorMessage();
            std::optional<std::any> data;
            if (inner.HasResponse()) {
                std::any envelope = std::move(inner).Response();
                data = std::move(std::any_cast<Envelope&>(envelope).data);
            }
            co_return Response(std::move(data), ErrorType::None, std::move(message));
        }
        case ErrorType::WebRequestError:
            co_return HandleWebRequestErrors(inner.ErrorMessage(), ErrorType::WebRequestError,
                                             reader);
        default:
            co_return Response(std::nullopt, inner.ErrorType(), inner.ErrorMessage());
    }
}

Task<HttpResponse<std::any>> AuthorizedHttpRequestService::RequestString(
    HttpRequest httpRequest, const ResponseReader& reader, CancellationToken token) {
    HttpResponse<std::any> inner =
        co_await _httpRequestService->Request(std::move(httpRequest), reader, token);
    switch (inner.ErrorType()) {
        case ErrorType::None:
            // The caller's own reader was used, so the value is already the text and there is
            // nothing to unwrap.
            co_return Response(inner.ResponseOrNone(), ErrorType::None, inner.ErrorMessage());
        case ErrorType::WebRequestError:
            co_return HandleWebRequestErrors(inner.ErrorMessage(), ErrorType::WebRequestError,
                                             reader);
        default:
            co_return Response(std::nullopt, inner.ErrorType(), inner.ErrorMessage());
    }
}

// Turns the body of a failed exchange into the response. With an envelope whose error holds code
// "7" and message "busy", the result has the given error type, message "busy" and code "7", plus
// the data if the envelope has any.
HttpResponse<std::any> AuthorizedHttpRequestService::HandleWebRequestErrors(
    const std::string& errorMessage, ErrorType errorType, const ResponseReader& reader) {
    // An empty body stops here, because Read expects a non-empty one; the message stays empty
    // instead of becoming a parser's text.
    if (errorMessage.empty()) {
        return Response(std::nullopt, errorType, errorMessage);
    }
    try {
        // Both malformed JSON and data that the caller's reader rejects throw here and end in the
        // catch below, where the reader's text replaces the body as the message and the code stays
        // empty.
        auto envelope = std::any_cast<Envelope>(EnvelopeReader(reader).Read(errorMessage));
        return Response(std::move(envelope.data), errorType, std::move(envelope.error.message),
                        std::move(envelope.error.code));
    } catch (const std::exception& error) {
        // Not an envelope, for example an HTML error page of a proxy.
        return Response(std::nullopt, errorType, error.what());
    }
}

}  // namespace quendle::modules::service_http_authorized
