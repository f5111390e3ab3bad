/*
 * Queries the platform client for the advertising id and caches the answer in two members.
 * IsEnabled and Initialize both refresh them through GetAndroidAdvertiserId, whereas AdsId returns
 * the cached text without a query. A reference taken from AdsId therefore shows new text after the
 * next refresh.
 */
#include "common/advertising_identifier/AndroidAdsIdentifierProvider.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "logger/managers/LogManager.h"

namespace quendle::common::advertising_identifier {

AndroidAdsIdentifierProvider::AndroidAdsIdentifierProvider(
    std::shared_ptr<sdk::advertising_id::IAdvertisingIdSdk> sdk)
    : _sdk(std::move(sdk)),
      _logger(logger::managers::LogManager::GetLogger<AndroidAdsIdentifierProvider>()) {
    if (!_sdk) {
        throw std::invalid_argument("AndroidAdsIdentifierProvider: the platform client is missing");
    }
}

bool AndroidAdsIdentifierProvider::IsEnabled() {
    GetAndroidAdvertiserId();
    return _isEnabled;
}

engine::async::Task<void> AndroidAdsIdentifierProvider::Initialize(
    engine::async::CancellationToken) {
    GetAndroidAdvertiserId();
    return engine::async::Task<void>::CompletedTask();
}

void AndroidAdsIdentifierProvider::GetAndroidAdvertiserId() {
    // The answer is gathered in locals and reaches the members only at the end, so both change
    // together.
    std::string adsId;
    bool isEnabled = false;
    try {
        const sdk::advertising_id::AdvertisingIdInfo info = _sdk->GetAdvertisingIdInfo();
        adsId = info.id;
        // The platform reports a restriction, so the flag is inverted: true there gives false
        // here.
        isEnabled = !info.isLimitAdTrackingEnabled;
    } catch (const std::exception& error) {
        _logger->Warning(error, "Unable to get Android Advertising ID");
        adsId.clear();
        isEnabled = false;
    }
    // Has to precede the move below, after which the content of adsId is unspecified.
    _logger->Debug("Retrieved next adsId: {0}, isEnabled: {1}", adsId, isEnabled);
    _adsId = std::move(adsId);
    _isEnabled = isEnabled;
}

}  // namespace quendle::common::advertising_identifier
