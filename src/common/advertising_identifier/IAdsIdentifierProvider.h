#pragma once

#include <string>

namespace quendle::common::advertising_identifier {

/// Whether personalised advertising is allowed on the device, and the device's advertising
/// identifier. Read when a settings screen opens. Main thread only.
class IAdsIdentifierProvider {
public:
    virtual ~IAdsIdentifierProvider() = default;

    /// Personalised advertising allowed. Some platforms ask again on every read.
    [[nodiscard]] virtual bool IsEnabled() = 0;
    /// The identifier; empty until one has been read.
    [[nodiscard]] virtual const std::string& AdsId() const = 0;
};

}  // namespace quendle::common::advertising_identifier
