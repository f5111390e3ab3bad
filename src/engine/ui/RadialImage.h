#pragma once

#include <memory>

#include "engine/render/RadialPattern.h"
#include "engine/ui/Graphic.h"

namespace quendle::engine::ui {

/// A round picture given by profiles around its centre (render::RadialPattern), drawn in the
/// circle that fills its node's square rect and tinted by its colour. Turning the node turns the
/// pattern; the software renderer does that from tables, at about the cost of a plain blend of
/// the circle, where a turned picture would be filtered pixel by pixel.
class RadialImage : public Graphic {
public:
    [[nodiscard]] const std::shared_ptr<const render::RadialPattern>& Pattern() const {
        return _pattern;
    }
    /// nullptr draws nothing.
    void SetPattern(std::shared_ptr<const render::RadialPattern> pattern);

    void Draw(const DrawContext& context) override;

private:
    std::shared_ptr<const render::RadialPattern> _pattern;
};

}  // namespace quendle::engine::ui
