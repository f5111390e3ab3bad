#pragma once

namespace quendle::modules::ads_service {

/// Turns the mediation SDK's paid impressions into revenue and impression events and reports
/// the revenue of each ads session.
class IBaseMarketingEventsSystem {
public:
    virtual ~IBaseMarketingEventsSystem() = default;

    /// Starts collecting and the once-a-second processing. Main thread.
    virtual void Init() = 0;
    /// Stops both. Main thread.
    virtual void Dispose() = 0;
};

}  // namespace quendle::modules::ads_service
