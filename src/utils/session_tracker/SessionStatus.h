/*
 * The two states that let SessionTracker ignore repeated pause and focus events.
 */
#pragma once

namespace quendle::utils::session_tracker {

enum class SessionStatus {
    Active = 0,
    Background = 1,
};

}  // namespace quendle::utils::session_tracker
