/*
 * Asks the node's scene to destroy it, doing nothing when the reference has emptied or the node
 * has no scene.
 */
#include "utils/instance_container/SceneObjectDisposable.h"

#include "engine/scene/Scene.h"

namespace quendle::utils::instance_container {

void SceneObjectDisposable::Dispose() {
    engine::scene::Node* node = _instance.Get();
    if (node == nullptr) {
        return;
    }
    if (engine::scene::Scene* scene = node->GetScene()) {
        scene->Destroy(*node);
    }
}

}  // namespace quendle::utils::instance_container
