/*
 * Runs a cosine wave of opacity through the cells. OnEnable draws the first step and asks for a
 * frame; each visible update then advances the clock, writes the alphas and asks for the next.
 */
#include "main/ui/WaveAnimation.h"

#include <cmath>
#include <numbers>

namespace quendle::main::ui {

float WaveAnimation::AlphaAt(std::size_t index, double time) const {
    if (period <= 0.0F) {
        return maxAlpha;
    }
    // With period 1.6 and step 0.09, cell 0 is at minAlpha at time 0 and at maxAlpha at 0.8
    // seconds; cell 1 follows 0.144 seconds later.
    const double phase = time / period - static_cast<double>(index) * step;
    const double wave = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase);
    return minAlpha + (maxAlpha - minAlpha) * static_cast<float>(wave);
}

void WaveAnimation::OnEnable() {
    Apply();
    RequestFrame(frameRate);
}

void WaveAnimation::Update(const engine::scene::FrameTime& time) {
    _time += time.unscaledDeltaTime;
    if (HiddenByCover()) {
        return;  // nobody can see it: no change and no frame until the cover goes
    }
    Apply();
    RequestFrame(frameRate);
}

bool WaveAnimation::HiddenByCover() const {
    bool any = false;
    for (const auto& cell : cells) {
        if (const engine::ui::Graphic* graphic = cell.Get()) {
            if (!graphic->GetNode().HiddenByCover()) {
                return false;
            }
            any = true;
        }
    }
    // Without a single set cell this is false.
    return any;
}

void WaveAnimation::Apply() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (engine::ui::Graphic* cell = cells[i].Get()) {
            engine::render::Color color = cell->GetColor();
            color.a = AlphaAt(i, _time);
            cell->SetColor(color);
        }
    }
}

}  // namespace quendle::main::ui
