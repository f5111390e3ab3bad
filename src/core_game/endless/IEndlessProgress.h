#pragma once

namespace quendle::core_game::endless {

/// The endless level reached, kept across restarts. The stored value is read on first use; the
/// setter changes only the value in memory until `Save`. Main thread only.
class IEndlessProgress {
public:
    virtual ~IEndlessProgress() = default;

    /// The endless level to play next, counted from 1.
    virtual int NextLevel() = 0;
    /// Values below 1 count as 1.
    virtual void SetNextLevel(int index) = 0;
    /// Writes the value in memory to the storage, replacing the stored one.
    virtual void Save() = 0;
};

}  // namespace quendle::core_game::endless
