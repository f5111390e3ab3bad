#pragma once

#include "engine/scene/Component.h"

namespace quendle::utils::screen {

/// Removes debug-only screen objects from phone release builds: when its view first becomes
/// active on Android or iOS in a build that is not a debug build, it destroys its node. On the
/// desktop it does nothing.
class DestroyInProductionBuild : public engine::scene::Component {
public:
    /// Whether this build is one whose debug objects go.
    static bool IsProductionBuild();

protected:
    void Awake() override;
};

}  // namespace quendle::utils::screen
