#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/async/CompletionSource.h"
#include "engine/container/IDisposable.h"
#include "engine/device/IDeviceInfo.h"
#include "modules/ads_service/IAdsAdditionalInfoExecutor.h"
#include "modules/ads_service/IAdsElement.h"
#include "modules/ads_service/IAdsLogger.h"
#include "modules/ads_service/IDependedNetworkArbiter.h"
#include "modules/ads_service/MainThreadHandOff.h"

namespace quendle::modules::ads_service {

/// What every ad element shares: the load discipline and the show bookkeeping.
///
/// Load: a load already being prepared is not started twice; the preparation waits for
/// connectivity (pauses of 3, 10 and 20 s of game time while the device reports no internet,
/// at most once each until the next request), lets the depended network go first, then asks
/// the SDK (InternalLoad). A failed load (OnLoadFailed, from the concrete element) waits for
/// connectivity again, then 2^min(6, n) s after the n-th failure in a row, then loads again; a
/// successful one (OnLoadComplete) resets the count and reports the load latency. Dispose
/// cancels a load being prepared (logged as a warning, never raised).
///
/// Main thread only: concrete elements hand the SDK's callbacks over to the main thread before
/// they touch the element.
class BaseAdElement : public IAdsElement, public engine::container::IDisposable {
public:
    ~BaseAdElement() override;

    BaseAdElement(const BaseAdElement&) = delete;
    BaseAdElement& operator=(const BaseAdElement&) = delete;

    engine::async::Task<bool> ShowAsync(AdsShowPayload payload) override;
    engine::async::Task<void> Load() override;
    void Show(AdsShowPayload payload) override;
    /// Shows the ad and reports the outcome to `onShow` (true: shown / rewarded).
    void Show(AdsShowPayload payload, std::function<void(bool)> onShow);
    void Hide() override {}
    void Dispose() override;

protected:
    BaseAdElement(std::shared_ptr<IAdsLogger> adsLogger,
                  std::shared_ptr<IDependedNetworkArbiter> dependedNetworksArbiter,
                  std::shared_ptr<IAdsAdditionalInfoExecutor> adsAdditionalInfo,
                  std::shared_ptr<engine::device::IDeviceInfo> deviceInfo);

    virtual void SetAdElementInfo(ads_service::AdElementInfo info) = 0;
    /// The mediation ad-unit identifier of the element.
    virtual std::string UnitId() const = 0;
    /// Asks the SDK to load an ad.
    virtual void InternalLoad() = 0;
    virtual void InternalShow() = 0;
    virtual engine::async::Task<bool> InternalShowAsync() = 0;

    /// For the concrete element when the SDK reports a failed load: waits and loads again.
    engine::async::Task<void> OnLoadFailed();
    /// For the concrete element when the SDK reports a loaded ad.
    void OnLoadComplete();

    /// Runs its argument on the main thread in a later frame, unless the element has been
    /// disposed by then: the concrete elements pass every SDK callback through it, because the
    /// SDK may call them on a thread of its own. Safe from any thread.
    MainThreadHandOff::Dispatcher MainThreadDispatcher() const { return _handOff.GetDispatcher(); }

    std::function<void(bool)> OnShowCallback;
    AdsShowPayload Payload;
    std::shared_ptr<IAdsLogger> AdsLogger;
    std::shared_ptr<IAdsAdditionalInfoExecutor> AdsAdditionalInfo;

private:
    engine::async::Task<bool> CheckAndWaitConnections(engine::async::CancellationToken token);
    bool IsInternetReachable() const;

    int _checkConnectionTries = 0;
    int _reconnectionTries = 0;
    std::shared_ptr<IDependedNetworkArbiter> _dependedNetworksArbiter;
    std::vector<int> _reconnectionTryTimeDiffs;
    double _startLoadTime = 0.0;
    std::optional<engine::async::CompletionSource<bool>> _loading;
    std::optional<engine::async::CancellationSource> _cancellationTokenSource;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    MainThreadHandOff _handOff;  // closed by Dispose
};

}  // namespace quendle::modules::ads_service
