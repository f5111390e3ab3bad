#include "modules/consent/ConsentTimeoutDecorator.h"

#include <functional>
#include <utility>

#include "engine/async/CancellationSource.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "engine/async/WaitUntil.h"

namespace quendle::modules::consent {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Scheduler;
using engine::async::Task;

namespace {

// Stops the linked source listening to the caller's token however the attempt ends.
class LinkedScope {
public:
    explicit LinkedScope(const CancellationSource& source) : _source(source) {}
    ~LinkedScope() { _source.Dispose(); }
    LinkedScope(const LinkedScope&) = delete;
    LinkedScope& operator=(const LinkedScope&) = delete;

    CancellationSource& Source() { return _source; }

private:
    CancellationSource _source;
};

}  // namespace

ConsentTimeoutDecorator::ConsentTimeoutDecorator(
    std::shared_ptr<logger::ILogger> logger, std::shared_ptr<ConsentSettings> settings,
    std::shared_ptr<sdk::consent::IConsentSdk> consentSdk)
    : _logger(logger),
      _consentService(
          std::make_unique<ConsentService>(std::move(logger), settings, std::move(consentSdk))),
      _settings(std::move(settings)) {}

Task<ConsentStatus> ConsentTimeoutDecorator::TryShow(bool isUserUnderAgeOfConsent,
                                                     CancellationToken token) {
    const consent::ConsentStatus current = _consentService->ConsentStatus();
    if (current == consent::ConsentStatus::Pending || current == consent::ConsentStatus::Updated) {
        co_return current;  // an attempt is running; its caller bounds it
    }
    LinkedScope linked(CancellationSource::CreateLinked(token));
    const CancellationToken linkedToken = linked.Source().Token();
    Task<consent::ConsentStatus> attempt =
        _consentService->TryShow(isUserUnderAgeOfConsent, linkedToken);

    const double start = Scheduler::Current().Clock().RealTime();
    const double timeout = _settings->TimeoutSeconds();
    // (Built outside the co_await expression: g++ 12 mishandles temporaries with non-trivial
    // destructors there.)
    std::function<bool()> informationCameOrTimedOut = [this, start, timeout] {
        return _consentService->ConsentStatus() != consent::ConsentStatus::Pending ||
               Scheduler::Current().Clock().RealTime() - start >= timeout;
    };
    co_await engine::async::WaitUntil(std::move(informationCameOrTimedOut), linkedToken);

    if (_consentService->ConsentStatus() == consent::ConsentStatus::Pending) {
        // The information did not come in time: the inner attempt turns to Canceled and ends
        // with a cancellation nobody needs to see.
        if (_logger) {
            _logger->Warning(
                "The consent information did not arrive within {0} s; going on without it",
                timeout);
        }
        linked.Source().Cancel();
        engine::async::Forget(std::move(attempt), "ConsentTimeoutDecorator: abandoned attempt");
        co_return _consentService->ConsentStatus();
    }
    co_await std::move(attempt);
    co_return _consentService->ConsentStatus();
}

}  // namespace quendle::modules::consent
