#pragma once

#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"

namespace quendle::utils::screen {

/// Moves its node once, when its view first becomes active, by the safe-area inset of one side
/// of the screen (each inset truncated toward zero to whole pixels): `Top` down, `Bottom` up,
/// `Left` right, `Right` left. Pixels are turned into design units by the screen's scale.
class SafeAreaPosition : public engine::scene::Component {
public:
    enum class Offset { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    Offset offset = Offset::Top;

    static void DescribeLayout(engine::layout::ComponentType<SafeAreaPosition>& type);

protected:
    /// Throws std::out_of_range for an offset that is none of the four sides.
    void Awake() override;
};

}  // namespace quendle::utils::screen
