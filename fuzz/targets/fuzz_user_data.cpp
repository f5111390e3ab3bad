// The stored progress text (the "UserData" preference) read as field JSON. A text that reads
// must write back to a text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "core_game/user/UserData.h"
#include "utils/field_json/FieldJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace field_json = quendle::utils::field_json;
    using quendle::core_game::user::UserData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = field_json::Read<UserData>(text);
    if (read) {
        const UserData& user = read.Value();
        auto again = field_json::Read<UserData>(field_json::Write(user));
        FUZZ_CHECK(again);
        FUZZ_CHECK(again.Value().NumberOfNextLevel == user.NumberOfNextLevel);
        FUZZ_CHECK(again.Value().ShowedTutorial3x3 == user.ShowedTutorial3x3);
        FUZZ_CHECK(again.Value().ShowedTutorial4x4 == user.ShowedTutorial4x4);
        FUZZ_CHECK(again.Value().ShowedTutorial5x5 == user.ShowedTutorial5x5);
    }
    return 0;
}
