// A configuration answer ({"data": {"configs": ...}}) read and overlaid as field JSON onto the
// built-in defaults, and applied as the game applies it (ConfigOverlay). A failed overlay must
// leave the target exactly as it was; ConfigOverlay must agree with field JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "common/config_service/RemoteConfigs.h"
#include "modules/remote_segmentation/ConfigOverlay.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "utils/field_json/FieldJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace field_json = quendle::utils::field_json;
    using Record = quendle::modules::remote_segmentation::RemoteData<
        quendle::common::config_service::RemoteConfigs>;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto read = field_json::Read<Record>(text);

    Record overlaid;
    const std::string before = field_json::Write(overlaid);
    const auto status = field_json::Overlay(text, overlaid);
    const std::string after = field_json::Write(overlaid);
    FUZZ_CHECK(static_cast<bool>(status) == static_cast<bool>(read));
    if (!status) {
        FUZZ_CHECK(after == before);
    } else {
        // Onto defaults, reading and overlaying are the same rule.
        FUZZ_CHECK(after == field_json::Write(read.Value()));
        // What is written reads back as the same record.
        auto again = field_json::Read<Record>(after);
        FUZZ_CHECK(again);
        FUZZ_CHECK(field_json::Write(again.Value()) == after);
    }

    // ConfigOverlay accepts what field JSON accepts, except integers beyond 64 bits (which it
    // refuses and field JSON reads as floating point).
    Record applied;
    const auto overlay = quendle::modules::remote_segmentation::ConfigOverlay::Apply(text, applied);
    if (overlay) {
        FUZZ_CHECK(status);
        FUZZ_CHECK(field_json::Write(applied) == after);
    } else {
        FUZZ_CHECK(field_json::Write(applied) == before);
        bool longNumber = false;
        for (std::size_t i = 0, run = 0; i < size && !longNumber; ++i) {
            run = (data[i] >= '0' && data[i] <= '9') ? run + 1 : 0;
            longNumber = run >= 19;
        }
        FUZZ_CHECK(!status || longNumber);
    }
    return 0;
}
