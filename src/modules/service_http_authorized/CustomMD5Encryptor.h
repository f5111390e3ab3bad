#pragma once

#include <string>
#include <string_view>

namespace quendle::modules::service_http_authorized {

/// The backend's signing digest. Stateless and safe to call from any thread.
class CustomMD5Encryptor {
public:
    /// MD5 (RFC 1321) of the bytes of `secretKey` immediately followed by the bytes of `data`
    /// (secret first, no separator), as 32 upper-case hexadecimal digits.
    std::string GetMD5Hash(std::string_view data, std::string_view secretKey) const;
};

}  // namespace quendle::modules::service_http_authorized
