/*
 * Wraps another HTTP service and writes log lines before and after each call to it, handing the
 * response on as it came. Bodies, error messages and response values pass through one masking step
 * on their way to the log: text is parsed to JSON first, while typed values are turned into JSON
 * by the reader. Masking works on JSON built for the log alone, so what is sent and returned keeps
 * its real values.
 */
#include "modules/service_http/LoggerHttpServiceDecorator.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/type_name/EnumName.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http {

namespace {

// The access token of a login answer and the social network's token of a social login.
constexpr std::array<std::string_view, 2> SecretMembers = {"token", "facebook_access_token"};
constexpr std::string_view Mask = "***";

// Exact, case-sensitive match: "token" is masked, "Token" is not.
bool IsSecretMember(std::string_view name) {
    for (const std::string_view secret : SecretMembers) {
        if (name == secret) {
            return true;
        }
    }
    return false;
}

// Walks objects and arrays in place at any depth, so {"data":{"token":"abc","id":7}} becomes
// {"data":{"token":"***","id":7}}.
void MaskSecrets(nlohmann::ordered_json& json) {
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            // Null and empty secrets stay as they are, so the log still shows that no value was
            // there. Any other value, even an object, is replaced whole.
            if (IsSecretMember(it.key()) && !it.value().is_null() &&
                !(it.value().is_string() && it.value().get_ref<const std::string&>().empty())) {
                it.value() = Mask;
            } else {
                MaskSecrets(it.value());
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) {
            MaskSecrets(element);
        }
    }
}

std::string Masked(nlohmann::ordered_json json) {
    MaskSecrets(json);
    return utils::field_json::Dump(json);
}

// A text that is JSON is written masked; any other text has no members to hide.
std::string MaskedText(std::string_view text) {
    auto parsed = utils::field_json::Parse(text);
    if (!parsed) {
        return std::string(text);
    }
    return Masked(std::move(parsed).Value());
}

}  // namespace

LoggerHttpServiceDecorator::LoggerHttpServiceDecorator(
    std::shared_ptr<IHttpRequestService> httpRequestService,
    std::shared_ptr<logger::ILogger> logger)
    : HttpServiceDecorator(std::move(httpRequestService)), _logger(std::move(logger)) {
    // Tests the member, since the parameter has already been moved from.
    if (!_logger) {
        throw std::invalid_argument("LoggerHttpServiceDecorator needs a logger");
    }
}

engine::async::Task<HttpResponse<std::any>> LoggerHttpServiceDecorator::Request(
    HttpRequest httpRequest, const ResponseReader& reader, engine::async::CancellationToken token) {
    // Kept in a local because other requests may advance the counter during the await.
    const int id = ++_counter;
    const std::string method =
        engine::type_name::EnumName(httpRequest.RequestParams().RequestMethod());
    // Copied, like the method name, because the request is moved away before the response lines
    // need it.
    const std::string path = httpRequest.RequestParams().Path();
    _logger->Information("[{0}] Request {1} : {2}", id, method, path);
    _logger->Information("[{0}] With data : {1}", id,
                         MaskedText(httpRequest.RequestParams().Content()));

    HttpResponse<std::any> response =
        co_await HttpRequestService().Request(std::move(httpRequest), reader, std::move(token));

    _logger->Information("[{0}] Response {1} : {2}", id, method, path);
    if (response.ErrorType() != ErrorType::None) {
        _logger->Error("[{0}] Response error : code {1} with message {2}", id,
                       engine::type_name::EnumName(response.ErrorType()),
                       MaskedText(response.ErrorMessage()));
    } else if (!response.HasResponse()) {
        _logger->Information("[{0}] Response data {1}", id, "");
    } else if (reader.IsText()) {
        _logger->Information("[{0}] Response data {1}", id,
                             MaskedText(std::any_cast<const std::string&>(response.Response())));
    } else {
        _logger->Information("[{0}] Response data {1}", id,
                             Masked(reader.ToJson(response.Response())));
    }
    co_return response;
}

}  // namespace quendle::modules::service_http
