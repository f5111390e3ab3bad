/*
 * Signs a content text and joins text and signature into the JSON body. Both functions must be
 * given the same content text, because the signature covers its exact bytes and a second
 * serialization could differ.
 */
#include "modules/service_http_authorized/RequestSigner.h"

#include <cctype>

#include "modules/service_http_authorized/CustomMD5Encryptor.h"

namespace quendle::modules::service_http_authorized {

std::string RequestSigner::Sign(std::string_view contentText, std::string_view secret) {
    std::string signature = CustomMD5Encryptor().GetMD5Hash(contentText, secret);
    for (char& c : signature) {
        // The cast to unsigned char keeps the argument in the range tolower accepts.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return signature;
}

std::string RequestSigner::WriteEnvelope(std::string_view contentText, std::string_view signature) {
    static constexpr std::string_view Head = R"({"request_data":)";
    static constexpr std::string_view Middle = R"(,"sig":)";
    // Dumping the signature adds its quotes and any escapes; the content is already JSON and needs
    // neither.
    const std::string quotedSignature =
        utils::field_json::Dump(nlohmann::ordered_json(std::string(signature)));
    std::string body;
    body.reserve(Head.size() + contentText.size() + Middle.size() + quotedSignature.size() + 1);
    body.append(Head).append(contentText).append(Middle).append(quotedSignature).push_back('}');
    return body;
}

}  // namespace quendle::modules::service_http_authorized
