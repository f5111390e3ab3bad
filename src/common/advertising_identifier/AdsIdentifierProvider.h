#pragma once

#include <string>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/advertising_identifier/IAdsIdentifierProvider.h"

namespace quendle::common::advertising_identifier {

/// The provider of platforms without an advertising identifier: personalised ads disabled, no
/// identifier; `Initialize` does nothing. Not bound in this application: it is the provider a
/// build for a platform without an advertising identifier binds.
class AdsIdentifierProvider final : public IAdsIdentifierProvider,
                                    public bootstrap::abstractions::IBootstrapInitialize {
public:
    [[nodiscard]] bool IsEnabled() override { return false; }
    [[nodiscard]] const std::string& AdsId() const override { return _adsId; }

    engine::async::Task<void> Initialize(engine::async::CancellationToken) override {
        return engine::async::Task<void>::CompletedTask();
    }

private:
    std::string _adsId;
};

}  // namespace quendle::common::advertising_identifier
