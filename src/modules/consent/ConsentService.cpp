#include "modules/consent/ConsentService.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"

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

ConsentService::~ConsentService() {
    _alive.reset();
    if (!_flowCompletion) {
        return;
    }
    // An attempt still waiting hears of it on a later frame, as it would of an answer, and not
    // inside the destruction of its owner.
    engine::async::Scheduler* scheduler = engine::async::Scheduler::TryCurrent();
    if (scheduler != nullptr) {
        scheduler->Post([completion = *_flowCompletion]() mutable { completion.TrySetCanceled(); });
    }
}

Task<ConsentStatus> ConsentService::TryShow(bool isUserUnderAgeOfConsent, CancellationToken token) {
    if (_consentStatus == consent::ConsentStatus::Pending ||
        _consentStatus == consent::ConsentStatus::Updated) {
        co_return _consentStatus;
    }
    // Unregistered when this attempt ends, so a later cancellation of the caller's token cannot
    // overwrite the outcome.
    engine::async::CancellationRegistration registration =
        BeginAttempt(isUserUnderAgeOfConsent, token);
    std::weak_ptr<ConsentService*> alive = _alive;
    if (!_consentFlowCompleted) {
        // Only the service keeps the source: when it goes, the wait ends as a cancellation.
        engine::async::Task<void> flow = _flowCompletion->GetTask();
        bool abandoned = false;
        try {
            co_await std::move(flow);
        } catch (const engine::async::OperationCanceledException&) {
            abandoned = true;
        }
        if (abandoned || alive.expired()) {
            co_return consent::ConsentStatus::Canceled;
        }
    }
    if (token.IsCancellationRequested()) {
        throw engine::async::OperationCanceledException();  // the caller gave up
    }
    co_return _consentStatus;
}

void ConsentService::CompleteFlow() {
    _consentFlowCompleted = true;
    if (_flowCompletion) {
        // Moved out first: the waiting attempt resumes inside this call and may start another.
        engine::async::CompletionSource<> completion = std::move(*_flowCompletion);
        _flowCompletion.reset();
        completion.TrySetResult();
    }
}

engine::async::CancellationRegistration ConsentService::BeginAttempt(
    bool isUserUnderAgeOfConsent, const CancellationToken& token) {
    _consentStatus = consent::ConsentStatus::Pending;
    _consentFlowCompleted = false;
    _flowCompletion.emplace();
    const std::uint64_t attempt = ++_attempt;
    const std::weak_ptr<ConsentService*> alive = _alive;

    auto registration = token.Register([alive, attempt] {
        const auto self = alive.lock();
        if (self && (*self)->_attempt == attempt) {
            (*self)->_consentStatus = consent::ConsentStatus::Canceled;
            (*self)->CompleteFlow();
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
    if (attempt != _attempt || _consentStatus == consent::ConsentStatus::Canceled) {
        return;  // a late answer: the attempt was cancelled or timed out
    }
    if (error) {
        _logger->Error("{0}", error->message);
        _consentStatus = consent::ConsentStatus::Error;
        CompleteFlow();
        return;
    }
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
        _consentStatus = _consentSdk->CanRequestAds()
                             ? consent::ConsentStatus::GatheredRequestAdsAllowed
                             : consent::ConsentStatus::GatheredRequestAdsForbidden;
    }
    CompleteFlow();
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
