#pragma once

namespace quendle::engine::device {

/// How the device can reach the internet. Anything but `NotReachable` counts as reachable.
enum class InternetReachability {
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2,
};

}  // namespace quendle::engine::device
