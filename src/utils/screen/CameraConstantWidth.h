#pragma once

#include "engine/layout/ComponentType.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quendle::utils::screen {

/// Keeps the camera's visible width on screens narrower than `targetAspectRatio` (width over
/// height): when its view first becomes active it remembers the camera's orthographic size and,
/// when the screen is narrower, raises it to targetAspectRatio / (W / H) times that size.
/// The camera is the one on its node unless `camera` names another.
class CameraConstantWidth : public engine::scene::Component {
public:
    float targetAspectRatio = 0.5625F;
    engine::scene::Ref<engine::scene::Camera> camera;

    static void DescribeLayout(engine::layout::ComponentType<CameraConstantWidth>& type) {
        type.Field("targetAspectRatio", &CameraConstantWidth::targetAspectRatio)
            .Reference("camera", &CameraConstantWidth::camera);
    }

    [[nodiscard]] float InitialSize() const { return _initialSize; }

protected:
    void Awake() override;

private:
    float _initialSize = 0.0F;
};

}  // namespace quendle::utils::screen
