/*
 * Takes an ad element from a load request to the SDK call and back. Load waits for connectivity
 * and for the depended network before InternalLoad; the concrete element then answers through
 * OnLoadComplete or OnLoadFailed, and the latter leads into Load again. Two retry counters carry
 * state between these calls, and the current cancellation source supplies the token that Dispose
 * cancels. Shows only store their request in members and leave the rest to the concrete element.
 */
#include "modules/ads_service/BaseAdElement.h"

#include <algorithm>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"
#include "engine/type_name/EnumName.h"

namespace quendle::modules::ads_service {

namespace {

constexpr int MaxBackOffExponent = 6;

double RealTimeSinceStart() {
    return engine::async::Scheduler::Current().Clock().RealTime();
}

}  // namespace

BaseAdElement::BaseAdElement(std::shared_ptr<IAdsLogger> adsLogger,
                             std::shared_ptr<IDependedNetworkArbiter> dependedNetworksArbiter,
                             std::shared_ptr<IAdsAdditionalInfoExecutor> adsAdditionalInfo,
                             std::shared_ptr<engine::device::IDeviceInfo> deviceInfo)
    : AdsLogger(std::move(adsLogger)),
      AdsAdditionalInfo(std::move(adsAdditionalInfo)),
      _dependedNetworksArbiter(std::move(dependedNetworksArbiter)),
      _reconnectionTryTimeDiffs{3, 10, 20},
      _deviceInfo(std::move(deviceInfo)) {}

BaseAdElement::~BaseAdElement() = default;

engine::async::Task<bool> BaseAdElement::ShowAsync(AdsShowPayload payload) {
    Payload = std::move(payload);
    co_return co_await InternalShowAsync();
}

void BaseAdElement::Show(AdsShowPayload payload) {
    Payload = std::move(payload);
    InternalShow();
}

// The payload and the callback must be in their members before InternalShow runs, because it takes
// no arguments.
void BaseAdElement::Show(AdsShowPayload payload, std::function<void(bool)> onShow) {
    Payload = std::move(payload);
    OnShowCallback = std::move(onShow);
    InternalShow();
}

engine::async::Task<void> BaseAdElement::Load() {
    if (_loading && !_loading->IsCompleted()) {
        co_return;  // a load is being prepared already
    }
    // Completed once the SDK has been asked, or by Dispose, so the guard above covers the
    // preparation and not the SDK's own loading.
    _loading.emplace();
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Dispose();
    }
    _cancellationTokenSource.emplace();
    // Kept by value: a later Load replaces the members while this one still waits.
    const engine::async::CancellationToken token = _cancellationTokenSource->Token();
    auto loading = *_loading;
    // Held locally so that the handler below can tell whether the element was closed without
    // reading a member.
    const auto alive = _handOff.OpenFlag();
    try {
        co_await CheckAndWaitConnections(token);
        co_await _dependedNetworksArbiter->LoadAdsElements(AdElementType(), UnitId(), token);
        // Stops a load cancelled during the arbiter's wait from still reaching the SDK, even if
        // that wait returned normally.
        token.ThrowIfCancellationRequested();
        _checkConnectionTries = 0;
        // Taken after the waits, so the reported latency leaves out the time spent on connectivity
        // and the arbiter.
        _startLoadTime = RealTimeSinceStart();
        InternalLoad();
        loading.TrySetResult(true);
    } catch (const engine::async::OperationCanceledException&) {
        if (*alive) {
            AdsLogger->Warning(
                "Ads element initializing with type {0} was canceled by canceled operation",
                engine::type_name::EnumName(AdElementType()));
        }
    }
}

engine::async::Task<bool> BaseAdElement::CheckAndWaitConnections(
    engine::async::CancellationToken token) {
    // Offline, the counter picks pauses of 3, 10 and 20 s in turn; at 3 the loop ends and the
    // caller goes on without a connection, so the result is true either way.
    while (!IsInternetReachable() &&
           _checkConnectionTries < static_cast<int>(_reconnectionTryTimeDiffs.size())) {
        co_await engine::async::Delay(_reconnectionTryTimeDiffs[_checkConnectionTries], token);
        ++_checkConnectionTries;
    }
    co_return true;
}

bool BaseAdElement::IsInternetReachable() const {
    return _deviceInfo->GetInternetReachability() !=
           engine::device::InternetReachability::NotReachable;
}

// Shares the pause counter with Load: if all three pauses are used up here, the Load at the end
// passes its own connectivity check at once.
engine::async::Task<void> BaseAdElement::OnLoadFailed() {
    const engine::async::CancellationToken token = _cancellationTokenSource
                                                       ? _cancellationTokenSource->Token()
                                                       : engine::async::CancellationToken::None();
    co_await CheckAndWaitConnections(token);
    ++_reconnectionTries;
    // The first failure gives 2 s, the second 4 s, the sixth and later ones 64 s.
    const int exponent = std::min(MaxBackOffExponent, _reconnectionTries);
    co_await engine::async::Delay(static_cast<double>(1 << exponent), token);
    engine::async::Forget(Load(), "BaseAdElement::Load");
}

void BaseAdElement::OnLoadComplete() {
    _reconnectionTries = 0;
    AdsAdditionalInfo->AdElementLatencySetup(
        AdElementType(), static_cast<float>(RealTimeSinceStart() - _startLoadTime));
}

void BaseAdElement::Dispose() {
    if (_loading) {
        _loading->TrySetCanceled();
    }
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
        _cancellationTokenSource.reset();
    }
    // After the cancellation: a load being prepared has logged its warning by now.
    _handOff.Close();
}

}  // namespace quendle::modules::ads_service
