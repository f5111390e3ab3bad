#pragma once

#include "core_game/board/LineSumState.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

namespace quendle::core_game::board {

/// The gauge of one line of a board (layout `LineSumGauge`): the line's current sum on one of
/// three faces, one per `LineSumState`, each with its own colours from the theme; the face of
/// the state shown is the only one active. Fields are set in the layout. Main thread only.
class LineSumGauge : public engine::scene::Component {
public:
    engine::scene::Ref<engine::scene::Node> below;
    engine::scene::Ref<engine::scene::Node> equal;
    engine::scene::Ref<engine::scene::Node> over;
    engine::scene::Ref<engine::ui::Label> belowText;
    engine::scene::Ref<engine::ui::Label> equalText;
    engine::scene::Ref<engine::ui::Label> overText;

    static void DescribeLayout(engine::layout::ComponentType<LineSumGauge>& type);

    /// Shows `sum` on the face of `state`.
    void Show(int sum, LineSumState state);

    [[nodiscard]] int Sum() const { return _sum; }
    [[nodiscard]] LineSumState State() const { return _state; }

private:
    int _sum = 0;
    LineSumState _state = LineSumState::Below;
};

}  // namespace quendle::core_game::board
