#include "support/FakeDevice.h"

#include <utility>

namespace quendle::tests {

FakeDevice::FakeDevice(std::filesystem::path dataFolder) : _dataFolder(std::move(dataFolder)) {}

bool FakeDevice::OpenUrl(std::string_view url) {
    opened.emplace_back(url);
    return true;
}

engine::device::InternetReachability FakeDevice::GetInternetReachability() const {
    return online ? engine::device::InternetReachability::ViaLocalAreaNetwork
                  : engine::device::InternetReachability::NotReachable;
}

}  // namespace quendle::tests
