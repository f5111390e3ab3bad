/*
 * Keeps the player's progress in memory and hands it to the storage only when Save is called.
 * Initialize normally comes first, since the getters, the single-value setters and Save reach the
 * data through Record, which throws while there is none. A change that is not followed by Save is
 * lost with the object.
 */
#include "core_game/user/UserDataProvider.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core_game/user/UserConstants.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::core_game::user {

UserDataProvider::UserDataProvider(std::shared_ptr<common::storage::IStorage> storage)
    : _storage(std::move(storage)) {
    if (!_storage) {
        throw std::invalid_argument("UserDataProvider needs a storage");
    }
}

int UserDataProvider::NumberOfNextLevel() const {
    return Record().NumberOfNextLevel;
}
bool UserDataProvider::ShowedTutorial3x3() const {
    return Record().ShowedTutorial3x3;
}
bool UserDataProvider::ShowedTutorial4x4() const {
    return Record().ShowedTutorial4x4;
}
bool UserDataProvider::ShowedTutorial5x5() const {
    return Record().ShowedTutorial5x5;
}

int UserDataProvider::HintsUsed(int levelNumber) const {
    // The counts are keyed by the level number as text, so level 7 is looked up as "7". A level
    // without an entry gives 0, and find adds none.
    const auto& counts = Record().HintsUsed;
    const auto found = counts.find(std::to_string(levelNumber));
    return found == counts.end() ? 0 : found->second;
}

int UserDataProvider::TotalHintsUsed() const {
    int total = 0;
    for (const auto& [level, count] : Record().HintsUsed) {
        total += count;
    }
    return total;
}

void UserDataProvider::Initialize(UserData userData) {
    _userData = std::move(userData);
}

void UserDataProvider::SetNumberOfNextLevel(int number) {
    Record().NumberOfNextLevel = number;
}
void UserDataProvider::SetShowedTutorial3x3() {
    Record().ShowedTutorial3x3 = true;
}
void UserDataProvider::SetShowedTutorial4x4() {
    Record().ShowedTutorial4x4 = true;
}
void UserDataProvider::SetShowedTutorial5x5() {
    Record().ShowedTutorial5x5 = true;
}

void UserDataProvider::AddHintUsed(int levelNumber) {
    // Operator [] creates a missing entry with 0, so the first hint of a level leaves 1.
    ++Record().HintsUsed[std::to_string(levelNumber)];
}

void UserDataProvider::Clear() {
    _userData = UserData{};
}

void UserDataProvider::Cleanup() {
    _userData = UserData{};
}

void UserDataProvider::Save() {
    _storage->Write(UserConstants::UserStorageKey, utils::field_json::Write(Record()));
}

UserData& UserDataProvider::Record() {
    if (!_userData) {
        throw std::logic_error(
            "UserDataProvider used before start-up initialized it (UserDataBootstrap)");
    }
    return *_userData;
}

const UserData& UserDataProvider::Record() const {
    // The cast lets both overloads share one check; the other Record changes nothing, and the
    // result is const again.
    return const_cast<UserDataProvider*>(this)->Record();
}

}  // namespace quendle::core_game::user
