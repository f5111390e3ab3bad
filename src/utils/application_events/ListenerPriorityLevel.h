#pragma once

namespace quendle::utils::application_events {

/// The group a listener of application events is called in: every high listener first, then
/// the normal ones, then the low ones.
enum class ListenerPriorityLevel {
    High = 0,
    Normal = 1,
    Low = 2,
};

}  // namespace quendle::utils::application_events
