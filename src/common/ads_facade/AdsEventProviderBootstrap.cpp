/*
 * Caches the stored ads-removed flag; IsAdsRemoved answers false until Initialize has run, and
 * later preference changes go unseen.
 */
#include "common/ads_facade/AdsEventProviderBootstrap.h"

namespace quendle::common::ads_facade {

engine::async::Task<void> AdsEventProviderBootstrap::Initialize(
    engine::async::CancellationToken /*cancellationToken*/) {
    _isAdsRemoved = _preferences->GetInt(AdsRemovedKey, 0) != 0;
    return engine::async::Task<void>::CompletedTask();
}

}  // namespace quendle::common::ads_facade
