#pragma once

#include <string>
#include <utility>

namespace quendle::modules::ads_service {

/// The outcome of one attempt to show an ad: whether it was displayed, where it was asked for,
/// and the network that served it (empty when none did).
class AdsShowTryInfo {
public:
    AdsShowTryInfo(bool isSuccess, std::string placement, std::string network, std::string levelId)
        : _isSuccess(isSuccess),
          _placement(std::move(placement)),
          _network(std::move(network)),
          _levelId(std::move(levelId)) {}

    bool IsSuccess() const noexcept { return _isSuccess; }
    const std::string& Placement() const noexcept { return _placement; }
    const std::string& Network() const noexcept { return _network; }
    const std::string& LevelId() const noexcept { return _levelId; }

private:
    bool _isSuccess;
    std::string _placement;
    std::string _network;
    std::string _levelId;
};

}  // namespace quendle::modules::ads_service
