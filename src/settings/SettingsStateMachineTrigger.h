#pragma once

#include <cstdint>

namespace quendle::settings {

/// The triggers of the settings area's own state machine, one per page.
enum class SettingsStateMachineTrigger : std::int32_t {
    Main = 0,
    About = 1,
    Privacy = 2,
    AdsPreferences = 3,
    Statistics = 4,
};

}  // namespace quendle::settings
