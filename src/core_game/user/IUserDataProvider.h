#pragma once

#include "core_game/user/UserData.h"

namespace quendle::core_game::user {

/// The player's progress for the whole run, held in memory.
///
/// Usable once start-up has run `UserDataBootstrap` (which calls `Initialize`); before that
/// every other operation is a programming fault and throws std::logic_error. Setters change only
/// the record in memory: nothing reaches the storage until `Save`. Main thread only.
class IUserDataProvider {
public:
    virtual ~IUserDataProvider() = default;

    virtual int NumberOfNextLevel() const = 0;
    virtual bool ShowedTutorial3x3() const = 0;
    virtual bool ShowedTutorial4x4() const = 0;
    virtual bool ShowedTutorial5x5() const = 0;
    /// Hints taken on 0-based level `levelNumber` so far.
    virtual int HintsUsed(int levelNumber) const = 0;
    /// Hints taken on every level together.
    virtual int TotalHintsUsed() const = 0;

    /// Makes `userData` the record in memory.
    virtual void Initialize(UserData userData) = 0;
    virtual void SetNumberOfNextLevel(int number) = 0;
    virtual void SetShowedTutorial3x3() = 0;
    virtual void SetShowedTutorial4x4() = 0;
    virtual void SetShowedTutorial5x5() = 0;
    /// Counts one more hint on 0-based level `levelNumber`.
    virtual void AddHintUsed(int levelNumber) = 0;
    /// Replaces the record in memory by a default one (nothing is written).
    virtual void Clear() = 0;
    /// Writes the record in memory to the storage, replacing the stored one.
    virtual void Save() = 0;
};

}  // namespace quendle::core_game::user
