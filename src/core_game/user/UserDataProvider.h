/*
 * Declares the in-memory holder of the player's progress. Reads, changes and Save all work on one
 * optional record that Initialize fills from outside; the class itself never reads the storage.
 * Two interfaces reach the same object, so a reset through Cleanup shows in the getters at once.
 */
#pragma once

#include <memory>
#include <optional>

#include "common/data_cleanup/ICleanupEntity.h"
#include "common/storage/IStorage.h"
#include "core_game/user/IUserDataProvider.h"
#include "core_game/user/UserData.h"

namespace quendle::core_game::user {

/// `IUserDataProvider` over `IStorage`; also a participant of the user-data deletion, whose
/// `Cleanup` resets the record in memory without writing it.
class UserDataProvider final : public IUserDataProvider,
                               public common::data_cleanup::ICleanupEntity {
public:
    explicit UserDataProvider(std::shared_ptr<common::storage::IStorage> storage);

    int NumberOfNextLevel() const override;
    bool ShowedTutorial3x3() const override;
    bool ShowedTutorial4x4() const override;
    bool ShowedTutorial5x5() const override;
    int HintsUsed(int levelNumber) const override;
    int TotalHintsUsed() const override;

    void Initialize(UserData userData) override;
    void SetNumberOfNextLevel(int number) override;
    void SetShowedTutorial3x3() override;
    void SetShowedTutorial4x4() override;
    void SetShowedTutorial5x5() override;
    void AddHintUsed(int levelNumber) override;
    void Clear() override;
    void Save() override;

    void Cleanup() override;

private:
    UserData& Record();
    const UserData& Record() const;

    std::shared_ptr<common::storage::IStorage> _storage;
    // Empty until Initialize, Clear or Cleanup assigns it; nothing empties it again, so Record can
    // only throw before the first of them.
    std::optional<UserData> _userData;
};

}  // namespace quendle::core_game::user
