/*
 * Answers the hint and interstitial questions from a configuration asset loaded at start-up.
 * Initialize has to complete first, because the questions read the asset through General, which
 * throws until then. The clock and the saved time make up the cooldown: UpdateInterCountdown
 * stamps the time and IsApplicableToShowInter measures from it.
 */
#include "common/config_service/GeneralConfigHandler.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::common::config_service {

using engine::async::CancellationToken;
using engine::async::Task;

GeneralConfigHandler::GeneralConfigHandler(
    std::shared_ptr<asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<utils::time::IUtcClock> clock)
    : _assetProvider(std::move(assetProvider)), _clock(std::move(clock)) {
    if (!_assetProvider || !_clock) {
        throw std::invalid_argument(
            "GeneralConfigHandler: the asset provider and the clock must be given");
    }
}

Task<void> GeneralConfigHandler::Initialize(CancellationToken cancellationToken) {
    // Pushed before the load, so that Dispose also reaches the provider when the load fails or is
    // cancelled.
    _disposables.push_back(_assetProvider);
    _general = co_await _assetProvider->LoadAsset<GeneralConfig>(
        std::string(DefaultGeneralConfigAssetKey), std::move(cancellationToken));
    if (!_general) {
        throw std::logic_error(
            "GeneralConfigHandler: the asset \"DefaultGeneralConfig\" is held as another type");
    }
    _interSavedTime.reset();
}

const GeneralConfig& GeneralConfigHandler::General() const {
    if (!_general) {
        throw std::logic_error("GeneralConfigHandler is used before its Initialize has completed");
    }
    return *_general;
}

int GeneralConfigHandler::AmountOfHintsPerRewarded() const {
    return General().AmountOfHintsPerRewarded();
}

bool GeneralConfigHandler::IsApplicableToShowInter(InterstitialPlacement placement,
                                                   int levelNumber) const {
    // Fetched before the tests, so a call ahead of Initialize throws whatever the level or the
    // cooldown would have answered.
    const GeneralConfig& general = General();
    // Elapsed time keeps its fractions: with a cooldown of 30, a question after 29.5 seconds is
    // refused and one after exactly 30 passes.
    if (_interSavedTime) {
        const double elapsed =
            std::chrono::duration<double>(_clock->UtcNow() - *_interSavedTime).count();
        if (elapsed < static_cast<double>(general.InterstitialCooldown())) {
            return false;
        }
    }
    // The limit itself is allowed: with a first level of 4, level 3 is refused and level 4 goes on
    // to the table.
    if (levelNumber < general.FirstInterstitialShowLevel()) {
        return false;
    }
    for (const auto& config : general.PlacementConfigs()) {
        if (config.Placement() == placement) {
            return config.ShowInter();
        }
    }
    throw std::out_of_range("There is no applicable placement config!");
}

void GeneralConfigHandler::UpdateInterCountdown() {
    _interSavedTime = _clock->UtcNow();
}

void GeneralConfigHandler::Dispose() {
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) {
        (*it)->Dispose();
    }
}

}  // namespace quendle::common::config_service
