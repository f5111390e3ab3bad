#pragma once

#include "engine/container/IDisposable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace quendle::utils::instance_container {

/// Destroys a screen object (an instantiated screen) when disposed: the node and its subtree go
/// at the end of the frame, as Scene::Destroy does. Nothing happens when the object is already
/// gone or not in a scene; disposing again is harmless.
class SceneObjectDisposable final : public engine::container::IDisposable {
public:
    explicit SceneObjectDisposable(engine::scene::Node& instance) : _instance(&instance) {}

    void Dispose() override;

private:
    engine::scene::Ref<engine::scene::Node> _instance;
};

}  // namespace quendle::utils::instance_container
