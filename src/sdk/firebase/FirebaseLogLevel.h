#pragma once

namespace quendle::sdk::firebase {

/// How much the Firebase SDK writes to the device's own log.
enum class FirebaseLogLevel {
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Assert = 5
};

}  // namespace quendle::sdk::firebase
