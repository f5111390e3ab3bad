/*
 * Takes a request body apart so that its signature can be checked over the exact bytes the client
 * sent. Read parses the body, then a scanner walks the same text again to cut out the raw
 * request_data value, because writing the parsed JSON out again could change its spacing or
 * escapes and so its signature. The result carries both forms, and SignedWith signs the raw one
 * anew to compare. Read itself does not verify the signature, so a caller has to ask SignedWith
 * before acting on the data.
 */
#include "dev_backend/SignedRequest.h"

#include <openssl/crypto.h>

#include <optional>
#include <vector>

#include "dev_backend/BackendError.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "modules/service_http_authorized/ServerErrorCode.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::dev_backend {

namespace {

using modules::service_http_authorized::ServerErrorCode;

// A scanner over text that the JSON parser has already accepted, so it only has to find where
// each top-level member's value starts and ends. Every index is still bounds-checked.
class MemberScanner {
public:
    explicit MemberScanner(std::string_view text) : _text(text) {}

    // The raw value texts of every top-level member named `name`, in order.
    std::vector<std::string_view> ValuesOf(std::string_view name) {
        std::vector<std::string_view> values;
        std::size_t i = SkipSpace(0);
        if (At(i) != '{') {
            return values;
        }
        i = SkipSpace(i + 1);
        // Each turn consumes one member: key, colon, value, comma. Another character in any of
        // these places ends the walk, so "{}" gives an empty list.
        while (i < _text.size() && At(i) == '"') {
            const std::size_t keyEnd = SkipString(i);
            const bool matches = KeyEquals(_text.substr(i, keyEnd - i), name);
            i = SkipSpace(keyEnd);
            if (At(i) != ':') {
                break;
            }
            const std::size_t valueStart = SkipSpace(i + 1);
            const std::size_t valueEnd = SkipValue(valueStart);
            if (matches) {
                // The text is cut without the space around it: {"request_data": {"x": 2} } yields
                // {"x": 2}, inner space kept.
                values.push_back(_text.substr(valueStart, valueEnd - valueStart));
            }
            i = SkipSpace(valueEnd);
            if (At(i) != ',') {
                break;
            }
            i = SkipSpace(i + 1);
        }
        return values;
    }

private:
    // Past the end this gives '\0', which equals none of the characters the callers test for, so a
    // scan that runs out of text simply stops.
    char At(std::size_t i) const { return i < _text.size() ? _text[i] : '\0'; }

    std::size_t SkipSpace(std::size_t i) const {
        while (i < _text.size() &&
               (_text[i] == ' ' || _text[i] == '\t' || _text[i] == '\n' || _text[i] == '\r')) {
            ++i;
        }
        return i;
    }

    // `i` is at an opening quote; yields the index after the closing one.
    std::size_t SkipString(std::size_t i) const {
        for (++i; i < _text.size(); ++i) {
            if (_text[i] == '\\') {
                ++i;
            } else if (_text[i] == '"') {
                return i + 1;
            }
        }
        return _text.size();
    }

    std::size_t SkipValue(std::size_t i) const {
        const char first = At(i);
        if (first == '"') {
            return SkipString(i);
        }
        if (first == '{' || first == '[') {
            // One counter serves braces and brackets alike, since the parser has already checked
            // that they pair up. Strings are skipped whole, so a brace inside one does not count.
            int depth = 0;
            while (i < _text.size()) {
                const char c = _text[i];
                if (c == '"') {
                    i = SkipString(i);
                    continue;
                }
                if (c == '{' || c == '[') {
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    return i + 1;
                }
                ++i;
            }
            return i;
        }
        // A number, true, false or null has no closing mark of its own; it ends at a comma, a
        // closing bracket or white space.
        while (i < _text.size() && _text[i] != ',' && _text[i] != '}' && _text[i] != ']' &&
               _text[i] != ' ' && _text[i] != '\t' && _text[i] != '\n' && _text[i] != '\r') {
            ++i;
        }
        return i;
    }

    // A key may be written with escapes ("request\u005fdata"); those are decoded by the parser.
    static bool KeyEquals(std::string_view quotedKey, std::string_view name) {
        // Drops the two quotes. The key comes from SkipString over accepted JSON, so it is at
        // least two characters long.
        const std::string_view raw = quotedKey.substr(1, quotedKey.size() - 2);
        if (raw.find('\\') == std::string_view::npos) {
            return raw == name;
        }
        // The quotes are still on, so the key is a complete JSON string that the parser can decode
        // by itself.
        const auto decoded = utils::field_json::Parse(quotedKey);
        return decoded.Ok() && decoded.Value().is_string() &&
               decoded.Value().get_ref<const std::string&>() == name;
    }

    std::string_view _text;
};

BackendError Invalid(const std::string& message, std::vector<std::string> validation = {}) {
    return BackendError(400, ServerErrorCode::ApiValidationException, message,
                        std::move(validation));
}

}  // namespace

SignedRequest SignedRequest::Read(std::string_view body) {
    auto parsed = utils::field_json::Parse(body);
    if (!parsed) {
        throw Invalid("The body is not JSON: " + parsed.Error());
    }
    const nlohmann::ordered_json& json = parsed.Value();
    if (!json.is_object()) {
        throw Invalid("The body is not a JSON object");
    }
    // Two "request_data" members would let the signed text and the parsed one differ.
    const auto requestDataTexts = MemberScanner(body).ValuesOf("request_data");
    if (requestDataTexts.size() > 1) {
        throw Invalid("The body holds more than one request_data", {"request_data"});
    }
    const auto requestData = json.find("request_data");
    // The last test guards the front() call below, which must not run on an empty list.
    if (requestData == json.end() || !requestData->is_object() || requestDataTexts.empty()) {
        throw Invalid("request_data is missing or not an object", {"request_data"});
    }
    const auto sig = json.find("sig");
    // Checked after request_data, so a body with both faults is answered with 400 rather than 401.
    if (sig == json.end() || !sig->is_string()) {
        throw BackendError(401, ServerErrorCode::ApiSigException, "The request is not signed");
    }
    // The raw text is copied because the scanner's views point into `body`, which need not outlive
    // this call.
    return SignedRequest{*requestData, std::string(requestDataTexts.front()),
                         sig->get<std::string>()};
}

bool SignedRequest::SignedWith(std::string_view secret) const {
    const std::string expected =
        modules::service_http_authorized::RequestSigner::Sign(requestDataText, secret);
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides and would run past the end of a shorter sig.
    return sig.size() == expected.size() &&
           CRYPTO_memcmp(sig.data(), expected.data(), expected.size()) == 0;
}

}  // namespace quendle::dev_backend
