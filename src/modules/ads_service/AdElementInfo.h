#pragma once

#include <string>
#include <utility>

namespace quendle::modules::ads_service {

/// What the mediation reports about the ad an element holds: its revenue and the network that
/// filled it. Empty (0, "") before the first load.
class AdElementInfo {
public:
    AdElementInfo() = default;
    AdElementInfo(double revenue, std::string network)
        : _revenue(revenue), _network(std::move(network)) {}

    double Revenue() const noexcept { return _revenue; }
    const std::string& Network() const noexcept { return _network; }

private:
    double _revenue = 0.0;
    std::string _network;
};

}  // namespace quendle::modules::ads_service
