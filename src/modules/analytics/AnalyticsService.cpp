/*
 * Builds the ads events and passes them, like any other event, through SendEvent to every
 * registered sink. The flags given with an event travel along unchanged, and the sinks do the
 * filtering. Events with a single network or placement parameter go through SendSingle and its
 * shared map; the others pass the caller's map straight on.
 */
#include "modules/analytics/AnalyticsService.h"

#include <string>
#include <utility>

#include "modules/analytics/AnalyticsKeys.h"
#include "modules/analytics/EventsNames.h"

namespace quendle::modules::analytics {

AnalyticsService::AnalyticsService(
    std::vector<std::shared_ptr<IAnalyticsElement>> analyticsElements,
    std::shared_ptr<logger::ILogger> logger)
    : _analyticsElements(std::move(analyticsElements)), _logger(std::move(logger)) {}

// Writes one debug line per sink and calls nothing on the sinks themselves, so sending does not
// depend on it.
void AnalyticsService::Init() {
    for (std::size_t i = 0; i < _analyticsElements.size(); ++i) {
        _logger->Debug("Init Analytics element - ");
    }
}

void AnalyticsService::SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                                 AnalyticsType analyticsType) {
    if (_analyticsElements.empty()) {
        return;
    }
    for (const auto& element : _analyticsElements) {
        // An exception from a sink leaves the loop: the sinks after it miss the event and nothing
        // is logged.
        element->SendEvent(eventName, parameters, analyticsType);
    }
    // Building the parameter text costs an allocation or more per event, so it is skipped when the
    // debug level is off.
    if (!_logger->IsEnabled(logger::LogLevel::Debug)) {
        return;
    }
    std::string list;
    // A null map is a valid event without parameters; the log then shows an empty list.
    if (parameters != nullptr) {
        for (const auto& [key, value] : *parameters) {
            // A parameter count = 3 becomes the line "[count] : 3"; the lines follow the map's
            // insertion order.
            list += fmt::format("[{0}] : {1}\n", key, value.ToText());
        }
    }
    _logger->Debug("[Event was sent: {0}] -- {1} -- \nParams:\n{2}", eventName,
                   AnalyticsTypeName(analyticsType), list);
}

void AnalyticsService::SendSingle(std::string_view eventName, std::string_view key,
                                  std::string_view value, AnalyticsType analyticsType) {
    // Without the clear, the second event with the same key would make Add throw, and one with
    // another key would still carry the old entry.
    _parametersDictionary.Clear();
    _parametersDictionary.Add(std::string(key), value);
    // The sinks get a pointer to the shared map, which the next call refills, so its contents hold
    // only for the duration of this send.
    SendEvent(eventName, &_parametersDictionary, analyticsType);
}

void AnalyticsService::TrackInterstitialCached(std::string_view network) {
    SendSingle(EventsNames::ADInterstitialCashed, "network", network, AnalyticsType::Appsflyer);
}

void AnalyticsService::TrackRewardedCached(std::string_view network) {
    SendSingle(EventsNames::ADRewardedCashed, "network", network, AnalyticsType::Appsflyer);
}

void AnalyticsService::TrackBannerNeeded(std::string_view placement) {
    SendSingle(EventsNames::BannerNeeded, AnalyticsKeys::Params::Placement, placement,
               AnalyticsType::All);
}

void AnalyticsService::TrackInterNeeded(std::string_view placement) {
    SendSingle(EventsNames::InterNeeded, AnalyticsKeys::Params::Placement, placement,
               AnalyticsType::All);
}

void AnalyticsService::TrackRewardedNeeded(std::string_view placement) {
    SendSingle(EventsNames::RewardedNeeded, AnalyticsKeys::Params::Placement, placement,
               AnalyticsType::All);
}

// Shares its event name with TrackSessionAdRevenue; only the flags keep the two apart, so widening
// either would mix both kinds of revenue in one sink.
void AnalyticsService::TrackAdRevenue(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::ADRevenuePaid, &parameters, AnalyticsType::Firebase);
}

void AnalyticsService::TrackSessionAdRevenue(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::ADRevenuePaid, &parameters, AnalyticsType::Appsflyer);
}

void AnalyticsService::TrackAdImpression(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::ADImpression, &parameters, AnalyticsType::Firebase);
}

void AnalyticsService::TrackRewardedShow(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::VideoShow, &parameters, AnalyticsType::Appsflyer);
}

void AnalyticsService::TrackInterShow(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::InterstitialShow, &parameters, AnalyticsType::Appsflyer);
}

void AnalyticsService::TrackBannerShow(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::BannerShow, &parameters, AnalyticsType::Appsflyer);
}

void AnalyticsService::TrackCumulativeRoas(const AnalyticsParameters& parameters) {
    SendEvent(EventsNames::ADCumulativeRoasValue, &parameters, AnalyticsType::All);
}

}  // namespace quendle::modules::analytics
