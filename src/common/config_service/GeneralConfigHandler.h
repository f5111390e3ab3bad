#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/config_service/GeneralConfig.h"
#include "common/config_service/IGeneralConfigHandler.h"
#include "engine/container/IDisposable.h"
#include "utils/time/IUtcClock.h"

namespace quendle::common::config_service {

/// The interstitial rule over the configuration asset "DefaultGeneralConfig".
///
/// `Initialize` (a start-up initializer) loads the asset through its own asset provider, which it
/// keeps until `Dispose`; a failed or cancelled load fails it. Until it has run, the questions
/// are a programming fault (std::logic_error). The cooldown lives in memory only: after every
/// start the first question passes it. Main thread only.
class GeneralConfigHandler final : public IGeneralConfigHandler,
                                   public bootstrap::abstractions::IBootstrapInitialize,
                                   public engine::container::IDisposable {
public:
    static constexpr std::string_view DefaultGeneralConfigAssetKey = "DefaultGeneralConfig";

    GeneralConfigHandler(std::shared_ptr<asset_provider::IAssetProvider> assetProvider,
                         std::shared_ptr<utils::time::IUtcClock> clock);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

    [[nodiscard]] int AmountOfHintsPerRewarded() const override;
    [[nodiscard]] bool IsApplicableToShowInter(InterstitialPlacement placement,
                                               int levelNumber) const override;
    void UpdateInterCountdown() override;

    /// Disposes what it holds (the asset provider), last pushed first; the entries stay, so a
    /// second call disposes them again (harmless for the provider).
    void Dispose() override;

private:
    const GeneralConfig& General() const;

    std::shared_ptr<asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<utils::time::IUtcClock> _clock;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    std::shared_ptr<const GeneralConfig> _general;
    // None stands for the earliest time there is: the first question passes the cooldown.
    std::optional<std::chrono::system_clock::time_point> _interSavedTime;
};

}  // namespace quendle::common::config_service
