#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::line_sums {

/// Registers the stored line-sums switch, `LineSumSettings` as `ILineSumSettings` (single).
/// Needs the preference store registered.
class LineSumsInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::line_sums
