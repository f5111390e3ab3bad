#pragma once

#include <vector>

#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

namespace quendle::main::ui {

/// A calm waiting animation: the opacity of each graphic of `cells` rises and falls softly, each
/// a little after the one before, so a wave runs through them every `period` seconds. It keeps
/// the loop drawing frames only while it is enabled and active, so switch it off when its cover
/// is hidden. Being decorative, it asks for `frameRate` frames a second, not the display's rate.
/// While every cell is hidden (beneath an opaque cover of the game area, or painted over by a
/// form shown over it) it rests, its time running on, and asks for no frames.
class WaveAnimation : public engine::scene::Component {
public:
    std::vector<engine::scene::Ref<engine::ui::Graphic>> cells;
    float period = 1.6F;
    /// The delay from one cell to the next, as a fraction of the period.
    float step = 0.09F;
    float minAlpha = 0.25F;
    float maxAlpha = 1.0F;
    double frameRate = 30.0;

    static void DescribeLayout(engine::layout::ComponentType<WaveAnimation>& type) {
        type.References("cells", &WaveAnimation::cells)
            .Field("period", &WaveAnimation::period)
            .Field("step", &WaveAnimation::step)
            .Field("minAlpha", &WaveAnimation::minAlpha)
            .Field("maxAlpha", &WaveAnimation::maxAlpha)
            .Field("frameRate", &WaveAnimation::frameRate);
    }

    /// The opacity of cell `index` at `time` seconds into the animation.
    [[nodiscard]] float AlphaAt(std::size_t index, double time) const;

protected:
    void OnEnable() override;
    void Update(const engine::scene::FrameTime& time) override;

private:
    void Apply();
    [[nodiscard]] bool HiddenByCover() const;

    double _time = 0.0;
};

}  // namespace quendle::main::ui
