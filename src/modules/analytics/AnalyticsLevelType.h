#pragma once

namespace quendle::modules::analytics {

/// The kind of a level in level events, sent as the member's name.
enum class AnalyticsLevelType {
    Standart = 0,  // sic: the name is the text the event carries
    Endless = 1,   // a level of the endless mode, made on the device
};

}  // namespace quendle::modules::analytics
