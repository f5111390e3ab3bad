/*
 * Loads the link addresses in a coroutine that takes its parameters by value, so they stay valid
 * while it is suspended.
 */
#include "core_game/screen/LoadLegalLinks.h"

#include <utility>

#include "common/asset_provider/ConfigAssetTraits.h"
#include "engine/assets/AssetLoadError.h"

namespace quendle::core_game::screen {

engine::async::Task<LegalLinks> LoadLegalLinks(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<logger::ILogger> logger, std::string pageOwner,
    engine::async::CancellationToken cancellationToken) {
    try {
        const auto links = co_await assetProvider->LoadAsset<LegalLinks>(
            LegalLinks::AssetKey, std::move(cancellationToken));
        // A null result skips the log and ends in the same empty addresses as a failed load, which
        // SettingsPopup::Open ignores.
        if (links) {
            co_return *links;
        }
    } catch (const engine::assets::AssetLoadError& error) {
        logger->Error(error, "The legal links are not loaded; {0} opens no pages", pageOwner);
    }
    co_return LegalLinks{};
}

}  // namespace quendle::core_game::screen
