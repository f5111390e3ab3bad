#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::core_game::screen {

/// The addresses of the maker's privacy-policy and terms-of-service pages: the configuration
/// asset "LegalLinks" (configs/LegalLinks.json), read by field JSON.
struct LegalLinks {
    static constexpr const char* AssetKey = "LegalLinks";

    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceURL;
};

BOOST_DESCRIBE_STRUCT(LegalLinks, (), (PrivacyPolicyUrl, TermsOfServiceURL))

}  // namespace quendle::core_game::screen
