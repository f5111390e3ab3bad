#pragma once

#include <string>

namespace quendle::sdk::consent {

/// An error the consent SDK reports for an information update or a form.
struct FormError {
    int errorCode = 0;
    std::string message;
};

}  // namespace quendle::sdk::consent
