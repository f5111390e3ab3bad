#pragma once

#include <string>
#include <string_view>

#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http_authorized {

/// Signs request contents and writes the signed body, the same way for the game's request
/// builder and for the backend that checks it. Stateless; safe on any thread.
class RequestSigner {
public:
    /// The "sig" of a content text: the lower-case hexadecimal MD5 of `secret` immediately
    /// followed by `contentText` (CustomMD5Encryptor, lowered).
    static std::string Sign(std::string_view contentText, std::string_view secret);

    /// {"request_data":<contentText>,"sig":"<signature>"}: the field JSON of
    /// RequestObject(content, signature) when `contentText` is the field JSON of the content.
    /// `contentText` is inserted verbatim, so it is exactly the text that was signed.
    static std::string WriteEnvelope(std::string_view contentText, std::string_view signature);

    /// The whole body of a signed request: the content's field JSON, signed with `secret`,
    /// wrapped in the envelope.
    template <class TContent>
    static std::string WriteSignedBody(const TContent& content, std::string_view secret) {
        const std::string contentText = utils::field_json::Write(content);
        return WriteEnvelope(contentText, Sign(contentText, secret));
    }
};

}  // namespace quendle::modules::service_http_authorized
