/*
 * Turns the text of the settings asset into five settings records and registers the advertising
 * module's objects with a dependency container. FromSettingsJson parses the text into one plain
 * struct, then spreads it over the shared records the constructor allocated. InstallBindings hands
 * those records to the container along with the rules for building the services, so the records
 * should hold their final values before it runs.
 */
#include "modules/ads_mediation/installers/ApplovinAdsServiceInstaller.h"

#include <boost/describe/class.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/container/IDisposable.h"
#include "modules/ads_mediation/ApplovinAdElementSettingsProvider.h"
#include "modules/ads_mediation/ApplovinBanner.h"
#include "modules/ads_mediation/ApplovinInterstitial.h"
#include "modules/ads_mediation/ApplovinMarketingEventsSystem.h"
#include "modules/ads_mediation/ApplovinRewarded.h"
#include "modules/ads_service/AdsAdditionalInfoCommand.h"
#include "modules/ads_service/AdsEventsSystem.h"
#include "modules/ads_service/AdsInitializingService.h"
#include "modules/ads_service/AdsLogger.h"
#include "modules/ads_service/AdsSessionTracker.h"
#include "modules/ads_service/DependedNetworkProvider.h"
#include "modules/ads_service/IBaseMarketingEventsSystem.h"
#include "utils/application_events/IApplicationEventsListener.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::ads_mediation::installers {

namespace {

/// The settings asset as it is stored.
struct InstallerAsset {
    ads_service::AdsSettings adsSettings;
    ApplovinAdsService::Settings settings;
    ApplovinAdElementSettings interstitialSettings;
    ApplovinAdElementSettings rewardedSettings;
    ApplovinBannerAdSettings bannerSettings;
};
// The field JSON reader works from this member list, since Boost.Describe exposes just what is
// named here. A record added to the struct has to be added here too, and copied over in
// FromSettingsJson.
BOOST_DESCRIBE_STRUCT(InstallerAsset, (),
                      (adsSettings, settings, interstitialSettings, rewardedSettings,
                       bannerSettings))

}  // namespace

using engine::container::IDisposable;
namespace ads = ads_service;

// Every record is allocated with its defaults, so a directly constructed installer is usable and
// the five pointers can be dereferenced without a null check in the two methods below.
ApplovinAdsServiceInstaller::ApplovinAdsServiceInstaller()
    : adsSettings(std::make_shared<ads::AdsSettings>()),
      settings(std::make_shared<ApplovinAdsService::Settings>()),
      interstitialSettings(std::make_shared<ApplovinAdElementSettings>()),
      rewardedSettings(std::make_shared<ApplovinAdElementSettings>()),
      bannerSettings(std::make_shared<ApplovinBannerAdSettings>()) {}

ApplovinAdsServiceInstaller ApplovinAdsServiceInstaller::FromSettingsJson(std::string_view text) {
    auto read = utils::field_json::Read<InstallerAsset>(text);
    if (!read) {
        // The asset key goes in front of the reader's reason, giving "ApplovinAdsServiceInstaller:
        // <reason>". Throwing here means no partly filled installer is ever returned.
        throw std::invalid_argument(std::string(AssetKey) + ": " + read.Error());
    }
    InstallerAsset asset = std::move(read).Value();
    // The values are assigned through the pointers, not by replacing them, so the records
    // allocated by the constructor stay in use.
    ApplovinAdsServiceInstaller installer;
    *installer.adsSettings = asset.adsSettings;
    *installer.settings = std::move(asset.settings);
    *installer.interstitialSettings = std::move(asset.interstitialSettings);
    *installer.rewardedSettings = std::move(asset.rewardedSettings);
    *installer.bannerSettings = std::move(asset.bannerSettings);
    return installer;
}

void ApplovinAdsServiceInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<ads::IAdsLogger>().To<ads::AdsLogger>().AsTransient();
    container.Bind<ads::AdsSettings>().FromInstance(adsSettings);
    // This provider is built right now from the dereferenced records, unlike the bindings below
    // that name only a type, so these three pointers must not be null at this point.
    container.Bind<ApplovinAdElementSettingsProvider>().FromInstance(
        std::make_shared<ApplovinAdElementSettingsProvider>(*interstitialSettings,
                                                            *rewardedSettings, *bannerSettings));
    container.Bind<ApplovinAdsService::Settings>().FromInstance(settings);
    container.Bind<ads::AdsSessionTracker>()
        .As<utils::application_events::IApplicationEventsListener>()
        .AsSelf()
        .AsSingle();
    // AsSelf is needed because AdsInitializingService takes the concrete AdsEventsSystem in its
    // constructor.
    container.Bind<ads::AdsEventsSystem>().As<IDisposable>().AsSelf().AsSingle();
    container.Bind<ads::DependedNetworkProvider>()
        .As<ads::IDependedNetworkArbiter, ads::IDependedNetworkCollector>()
        .AsSingle();
    // Both interfaces must lead to the same single object: a report raised through the executor
    // reaches only the handlers subscribed through the receiver of that same instance.
    container.Bind<ads::AdsAdditionalInfoCommand>()
        .As<ads::IAdsAdditionalInfoExecutor, ads::IAdsAdditionalInfoReceiver>()
        .AsSingle();
    container.Bind<ApplovinMarketingEventsSystem>()
        .As<ads::IBaseMarketingEventsSystem, IDisposable>()
        .AsSingle();
    container.Bind<ApplovinAdsService>().As<ads::IAdsService, IDisposable>().AsSingle();
    // The three elements share the IAdsElement interface, so a consumer tells them apart by
    // AdElementType().
    container.Bind<ApplovinInterstitial>().As<ads::IAdsElement, IDisposable>().AsSingle();
    container.Bind<ApplovinRewarded>().As<ads::IAdsElement, IDisposable>().AsSingle();
    container.Bind<ApplovinBanner>().As<ads::IAdsElement, IDisposable>().AsSingle();
    container.Bind<ads::AdsInitializingService>().AsSingle();
}

}  // namespace quendle::modules::ads_mediation::installers
