// The stored endless progress (the "EndlessProgress" preference) as the game reads it: any text
// gives a level of at least 1, and a level set and saved reads back as that level.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "DroppingLogger.h"
#include "FuzzCheck.h"
#include "core_game/endless/EndlessProgressStore.h"

namespace {

class MemoryStorage final : public quendle::common::storage::IStorage {
public:
    std::string Read(const std::string& key) override { return key == _key ? _value : ""; }
    void Write(const std::string& key, const std::string& value) override {
        _key = key;
        _value = value;
    }

private:
    std::string _key;
    std::string _value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quendle::core_game::endless::EndlessProgress;
    using quendle::core_game::endless::EndlessProgressStore;
    auto storage = std::make_shared<MemoryStorage>();
    storage->Write(EndlessProgress::StorageKey,
                   std::string(reinterpret_cast<const char*>(data), size));
    auto logger = std::make_shared<DroppingLogger>();
    EndlessProgressStore progress(storage, logger);
    const int level = progress.NextLevel();
    FUZZ_CHECK(level >= 1);
    // The last level there is stays where it is rather than overflowing.
    progress.SetNextLevel(level < std::numeric_limits<int>::max() ? level + 1 : level);
    progress.Save();
    FUZZ_CHECK(EndlessProgressStore(storage, logger).NextLevel() == progress.NextLevel());
    return 0;
}
