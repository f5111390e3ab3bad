/*
 * Runs one consent attempt at a time as a small state machine shared between a polling coroutine
 * and the SDK's callbacks. TryShow starts an attempt and waits on the completed flag, while the
 * callbacks move the status from Pending through Updated to a final value and then raise that
 * flag. Each callback carries the attempt number and a weak handle to the service, so that stale
 * answers and answers after destruction can be recognised.
 */
#include "modules/consent/ConsentService.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/async/WaitUntil.h"

namespace quendle::modules::consent {

using engine::async::CancellationToken;
using engine::async::Task;
using sdk::consent::FormError;

ConsentService::ConsentService(std::shared_ptr<logger::ILogger> logger,
                               std::shared_ptr<ConsentSettings> settings,
                               std::shared_ptr<sdk::consent::IConsentSdk> consentSdk)
    : _logger(std::move(logger)),
      _settings(std::move(settings)),
      _consentSdk(std::move(consentSdk)),
      _alive(std::make_shared<ConsentService*>(this)) {
    if (!_logger || !_settings || !_consentSdk) {
        throw std::invalid_argument(
            "ConsentService: logger, settings and consent SDK are required");
    }
}

// Destroying _alive expires the weak handles held by the SDK callbacks and by a suspended TryShow,
// which is how they learn that the service is gone.
ConsentService::~ConsentService() = default;

Task<ConsentStatus> ConsentService::TryShow(bool isUserUnderAgeOfConsent, CancellationToken token) {
    // A second attempt here would clear the shared flag and raise _attempt, so the running
    // attempt's answers would be dropped as stale. Final statuses such as Error or Canceled pass
    // this test and start afresh.
    if (_consentStatus == consent::ConsentStatus::Pending ||
        _consentStatus == consent::ConsentStatus::Updated) {
        co_return _consentStatus;
    }
    // Unregistered when this attempt ends, so a later cancellation of the caller's token cannot
    // overwrite the outcome.
    engine::async::CancellationRegistration registration =
        BeginAttempt(isUserUnderAgeOfConsent, token);
    // This copy lives in the coroutine frame, so it can still be tested after the service and its
    // members are destroyed.
    std::weak_ptr<ConsentService*> alive = _alive;
    // (The callbacks are built outside co_await expressions: g++ 12 mishandles temporaries with
    // non-trivial destructors there.)
    std::function<bool()> flowCompleted = [alive, this] {
        // The handle must be tested first: the short circuit keeps the flag from being read
        // through a dangling pointer.
        return alive.expired() || _consentFlowCompleted;
    };
    co_await engine::async::WaitUntil(std::move(flowCompleted), token);
    if (alive.expired()) {
        co_return consent::ConsentStatus::Canceled;
    }
    co_return _consentStatus;
}

engine::async::CancellationRegistration ConsentService::BeginAttempt(
    bool isUserUnderAgeOfConsent, const CancellationToken& token) {
    // Status, flag and number are set before the SDK is called, so an answer delivered from inside
    // Update is not overwritten.
    _consentStatus = consent::ConsentStatus::Pending;
    _consentFlowCompleted = false;
    // If attempt 1 is cancelled and a retry makes this 2, a late answer carrying 1 no longer
    // matches and is dropped.
    const std::uint64_t attempt = ++_attempt;
    const std::weak_ptr<ConsentService*> alive = _alive;

    auto registration = token.Register([alive, attempt] {
        const auto self = alive.lock();
        if (self && (*self)->_attempt == attempt) {
            (*self)->_consentStatus = consent::ConsentStatus::Canceled;
            (*self)->_consentFlowCompleted = true;
        }
    });
    _consentSdk->Update(CreateRequest(isUserUnderAgeOfConsent),
                        [alive, attempt](const std::optional<FormError>& error) {
                            if (const auto self = alive.lock()) {
                                (*self)->OnConsentInfoUpdated(attempt, error);
                            }
                        });
    return registration;
}

void ConsentService::OnConsentInfoUpdated(std::uint64_t attempt,
                                          const std::optional<FormError>& error) {
    // Cancelling leaves _attempt unchanged, so until the next attempt begins only the status
    // reveals that this answer is too late.
    if (attempt != _attempt || _consentStatus == consent::ConsentStatus::Canceled) {
        return;  // a late answer: the attempt was cancelled or timed out
    }
    if (error) {
        _logger->Error("{0}", error->message);
        _consentStatus = consent::ConsentStatus::Error;
        // Errors complete the flow too; otherwise TryShow would keep waiting until its token is
        // cancelled.
        _consentFlowCompleted = true;
        return;
    }
    // Set before the form call, because a dismissal reported from inside that call stores the
    // final status, which this line would then overwrite. Leaving Pending also ends the timed wait
    // in ConsentTimeoutDecorator.
    _consentStatus = consent::ConsentStatus::Updated;
    const std::weak_ptr<ConsentService*> alive = _alive;
    _consentSdk->LoadAndShowConsentFormIfRequired(
        [alive, attempt](const std::optional<FormError>& dismissError) {
            if (const auto self = alive.lock()) {
                (*self)->OnConsentDismissed(attempt, dismissError);
            }
        });
}

void ConsentService::OnConsentDismissed(std::uint64_t attempt,
                                        const std::optional<FormError>& error) {
    if (attempt != _attempt) {
        return;
    }
    if (error) {
        _logger->Error("{0}", error->message);
        _consentStatus = consent::ConsentStatus::Error;
    } else {
        // The absence of a form error does not mean that ads are allowed, so the SDK is asked for
        // the resulting permission.
        _consentStatus = _consentSdk->CanRequestAds()
                             ? consent::ConsentStatus::GatheredRequestAdsAllowed
                             : consent::ConsentStatus::GatheredRequestAdsForbidden;
    }
    _consentFlowCompleted = true;
}

void ConsentService::Reset() {
    _consentSdk->Reset();
}

sdk::consent::ConsentRequestParameters ConsentService::CreateRequest(
    bool isUserUnderAgeOfConsent) const {
    sdk::consent::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = isUserUnderAgeOfConsent;
    return request;
}

sdk::consent::ConsentRequestParameters ConsentService::CreateTestRequest(
    bool isUserUnderAgeOfConsent) const {
    sdk::consent::ConsentRequestParameters request = CreateRequest(isUserUnderAgeOfConsent);
    sdk::consent::ConsentDebugSettings debug;
    debug.debugGeography = _settings->DebugGeography();
    debug.testDeviceHashedIds = _settings->TestDevicesHashedId();
    request.consentDebugSettings = std::move(debug);
    return request;
}

}  // namespace quendle::modules::consent
