/*
 * Forwards the app loop's pause and focus events through a scene component, from ListenTo until
 * OnDestroy drops the subscriptions.
 */
#include "utils/application_events/ObjectEventsListener.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quendle::utils::application_events {

void ObjectEventsListener::ListenTo(engine::events::Event<bool>& pause,
                                    engine::events::Event<bool>& focus) {
    _pauseSubscription =
        pause.SubscribeScoped([this](bool isPause) { OnApplicationPause(isPause); });
    _focusSubscription =
        focus.SubscribeScoped([this](bool isFocus) { OnApplicationFocus(isFocus); });
}

void ObjectEventsListener::Awake() {
    engine::scene::Node* root = &GetNode();
    // Climbs to the topmost node because persistence is set on the root, for the whole tree; a
    // root already persistent is left alone.
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    if (!root->IsPersistent()) {
        GetScene()->DontDestroyOnLoad(*root);
    }
}

void ObjectEventsListener::OnDestroy() {
    _pauseSubscription.Reset();
    _focusSubscription.Reset();
}

}  // namespace quendle::utils::application_events
