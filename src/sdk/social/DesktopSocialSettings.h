#pragma once

#include <nlohmann/json.hpp>

namespace quendle::sdk::social {

/// How the desktop social SDK simulator behaves: the "social" member of the desktop SDK
/// settings asset. Every member is optional; a missing one keeps the default below.
///
///   "social": {
///     "initialization": "success", // "success", "failure" (the callback comes, the SDK stays
///                                  // uninitialized), "already" (initialized before we ask)
///                                  // or "none" (the callback never comes)
///     "initDelaySeconds": 0.1      // real seconds before the initialization callback
///   }
struct DesktopSocialSettings {
    enum class Initialization { Success, Failure, Already, None };

    /// The name of the section in the desktop SDK settings asset.
    static constexpr const char* SectionName = "social";

    Initialization initialization = Initialization::Success;
    double initDelaySeconds = 0.1;

    /// Reads a section. A member of the wrong type, an unknown "initialization" text or a
    /// negative or non-finite delay is a configuration fault: std::invalid_argument naming it.
    static DesktopSocialSettings FromJson(const nlohmann::ordered_json& section);
};

}  // namespace quendle::sdk::social
