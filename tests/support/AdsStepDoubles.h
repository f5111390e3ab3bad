/*
 * Builds a real AdsInitializingService on top of doubles, plus a separate facade double, so that a
 * test can check when each of them starts relative to other steps. Each double that logs appends
 * its name to one shared vector when Init is called; the rest of their methods do nothing or
 * report that no ad is available. The order of the entries is therefore the order of the starts,
 * as decided by the code under test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "engine/events/Event.h"
#include "modules/ads_service/AdsInitializingService.h"
#include "modules/ads_service/IAdsAdditionalInfoReceiver.h"
#include "support/AdsFakes.h"

namespace quendle::tests {

/// Records into a shared log: the ads service's and the marketing events' starts as
/// "<prefix> ads" and "<prefix> marketing", the facade's as "<prefix> facade".
class AdsStepRecording {
public:
    /// The ads service, and the facade (which adds nothing to it), starting as `name`.
    class Service final : public common::ads_facade::IAdsServiceFacade {
    public:
        // The log is shared, not copied, so entries from several doubles interleave in call order.
        // It must not be null, because Init dereferences it without a check.
        explicit Service(std::shared_ptr<std::vector<std::string>> log, std::string name)
            : _log(std::move(log)), _name(std::move(name)) {}
        bool BannerReady() const override { return false; }
        bool RewardedReady() const override { return false; }
        bool InterReady() const override { return false; }
        // Adds an entry at every call, so a repeated start shows up as a duplicate in the log.
        void Init() override { _log->push_back(_name); }
        void SetAdvertisingSelectionConfig(
            modules::ads_service::AdsElementsCompareConfig) override {}
        engine::async::Task<bool> ShowRewardedVideoAsync(
            modules::ads_service::AdsShowPayload) override {
            // Already completed, so an awaiting caller goes on at once with false and no frame or
            // callback has to be pumped.
            return engine::async::Task<bool>::FromResult(false);
        }
        engine::async::Task<bool> ShowInterstitialAsync(
            modules::ads_service::AdsShowPayload) override {
            return engine::async::Task<bool>::FromResult(false);
        }
        void ShowBanner() override {}
        void HideBanner() override {}

    private:
        std::shared_ptr<std::vector<std::string>> _log;
        std::string _name;
    };

    class Marketing final : public modules::ads_service::IBaseMarketingEventsSystem {
    public:
        explicit Marketing(std::shared_ptr<std::vector<std::string>> log, std::string name)
            : _log(std::move(log)), _name(std::move(name)) {}
        void Init() override { _log->push_back(_name); }
        void Dispose() override {}

    private:
        std::shared_ptr<std::vector<std::string>> _log;
        std::string _name;
    };

    // Owns the two events the real AdsEventsSystem can be given, without ever raising them itself.
    // The getters return references to members, so a subscription is made on this object's own
    // events and they live only as long as it does.
    class QuietAdditionalInfo final : public modules::ads_service::IAdsAdditionalInfoReceiver {
    public:
        engine::events::Event<modules::ads_service::AdElementType,
                              const modules::ads_service::AdsShowTryInfo&>&
        AdElementDisplayed() override {
            return _displayed;
        }
        engine::events::Event<modules::ads_service::AdElementType, float>& AdElementLatencySetup()
            override {
            return _latency;
        }

    private:
        engine::events::Event<modules::ads_service::AdElementType,
                              const modules::ads_service::AdsShowTryInfo&>
            _displayed;
        engine::events::Event<modules::ads_service::AdElementType, float> _latency;
    };

    // With the prefix "boot", the entries are "boot ads", "boot marketing" and "boot facade".
    // Passing the same log with different prefixes to several recordings gives one combined order.
    // The log is copied into each double rather than moved, since all of them need it.
    AdsStepRecording(std::shared_ptr<std::vector<std::string>> log, const std::string& prefix)
        : facade(std::make_shared<Service>(log, prefix + " facade")),
          initializing(std::make_shared<modules::ads_service::AdsInitializingService>(
              std::make_shared<Service>(log, prefix + " ads"),
              std::make_shared<Marketing>(log, prefix + " marketing"),
              std::make_shared<modules::ads_service::AdsEventsSystem>(
                  std::make_shared<modules::ads_service::testing::RecordingAnalytics>(),
                  std::make_shared<QuietAdditionalInfo>(),
                  std::make_shared<modules::ads_service::testing::FakeAdsEventsProvider>()))) {}

    // Not connected to `initializing`: it has its own Service, so its entry appears only when
    // something calls Init on the facade itself.
    std::shared_ptr<Service> facade;
    // The real class, so the order of its "ads" and "marketing" entries comes from its own logic
    // and not from these doubles.
    std::shared_ptr<modules::ads_service::AdsInitializingService> initializing;
};

}  // namespace quendle::tests
