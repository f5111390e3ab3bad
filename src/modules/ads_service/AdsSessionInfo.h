#pragma once

#include <cstdint>

namespace quendle::modules::ads_service {

/// The ads session that ended last: the application session's number, when it started (Unix
/// time in seconds) and how long it lasted (whole seconds).
class AdsSessionInfo {
public:
    AdsSessionInfo(int sessionNum, std::int64_t sessionStart, int sessionDuration)
        : _sessionNum(sessionNum), _sessionStart(sessionStart), _sessionDuration(sessionDuration) {}

    int SessionNum() const noexcept { return _sessionNum; }
    std::int64_t SessionStart() const noexcept { return _sessionStart; }
    int SessionDuration() const noexcept { return _sessionDuration; }

private:
    int _sessionNum;
    std::int64_t _sessionStart;
    int _sessionDuration;
};

}  // namespace quendle::modules::ads_service
