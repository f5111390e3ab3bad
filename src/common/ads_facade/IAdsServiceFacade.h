#pragma once

#include "modules/ads_service/IAdsService.h"

namespace quendle::common::ads_facade {

/// The only advertising entry the game uses: the ads service with the game's own policy on top
/// (an interstitial cooldown from the remote configuration). Main thread only.
class IAdsServiceFacade : public modules::ads_service::IAdsService {};

}  // namespace quendle::common::ads_facade
