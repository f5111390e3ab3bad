// The preference store file as found on disk. Opening must never fail or crash: a damaged file
// is moved aside and the store starts empty; a file that opens must keep its values through a
// rewrite.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/diagnostics/WarningSink.h"
#include "engine/files/PosixFileOps.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using quendle::engine::diagnostics::WarningSink;
using quendle::engine::prefs::PreferenceStore;

/// The real calls without fsync: durability is not what this target looks at, and a sync per
/// input would cut the executions a hundredfold.
class UnsyncedFileOps final : public quendle::engine::files::PosixFileOps {
public:
    int Fsync(int) override { return 0; }
};

/// A private folder for the store file, removed when the fuzzer exits.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quendle-fuzz-prefs-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

const fs::path& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove(entry.path());
    }
    const fs::path file = folder / "prefs.dat";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static UnsyncedFileOps ops;
    const WarningSink quiet([](std::string_view) {});
    PreferenceStore store(file, quiet, &ops);
    const std::string user = store.GetString("UserData");
    const auto sessions = store.GetInt("SessionCountKey", -1);
    const bool hadUser = store.HasKey("UserData");

    // Rewriting the store keeps what it read.
    FUZZ_CHECK(store.SetInt("FuzzMarker", 1));
    PreferenceStore reopened(file, quiet, &ops);
    FUZZ_CHECK(reopened.GetInt("FuzzMarker") == 1);
    FUZZ_CHECK(reopened.GetString("UserData") == user);
    FUZZ_CHECK(reopened.GetInt("SessionCountKey", -1) == sessions);
    FUZZ_CHECK(reopened.HasKey("UserData") == hadUser);
    return 0;
}
