#include "modules/ads_service/DependedNetworkProvider.h"

#include <utility>

namespace quendle::modules::ads_service {

void DependedNetworkProvider::AddNetwork(std::shared_ptr<IDependedNetwork> network) {
    _dependedNetwork = std::move(network);
}

void DependedNetworkProvider::InitializeNetworks() {
    if (_dependedNetwork) {
        _dependedNetwork->LoadNetwork();
    }
}

engine::async::Task<void> DependedNetworkProvider::LoadAdsElements(
    AdElementType type, std::string unitId, engine::async::CancellationToken token) {
    if (_dependedNetwork) {
        // Held for the wait: a network replaced meanwhile stays alive until it answers.
        const auto network = _dependedNetwork;
        co_await network->LoadAdsElement(type, std::move(unitId), std::move(token));
    }
}

}  // namespace quendle::modules::ads_service
