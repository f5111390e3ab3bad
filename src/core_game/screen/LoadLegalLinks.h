#pragma once

#include <memory>
#include <string>

#include "common/asset_provider/IAssetProvider.h"
#include "core_game/screen/LegalLinks.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "logger/ILogger.h"

namespace quendle::core_game::screen {

/// Loads the configuration asset "LegalLinks" through `assetProvider`. A load that fails (no
/// such asset, or a record it cannot read) is logged as an error, "The legal links are not
/// loaded; <pageOwner> opens no pages", and gives empty addresses, so the buttons that open
/// them do nothing; a cancellation is passed on.
engine::async::Task<LegalLinks> LoadLegalLinks(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<logger::ILogger> logger, std::string pageOwner,
    engine::async::CancellationToken cancellationToken);

}  // namespace quendle::core_game::screen
